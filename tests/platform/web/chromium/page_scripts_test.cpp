// What the page target reads from the field script and writes to the keyboard page: a focused
// field's report is taken only when it has the script's form (a page may call the script and
// forge one), and no text typed can break out of the call that shows the keyboard's context.

#include "platform/web/chromium/internal/field_script.h"
#include "platform/web/chromium/internal/keyboard_page.h"

#include <gtest/gtest.h>

#include <string>

namespace hw::web::chromium {
namespace {

const char* const kGood =
    R"({"focused": true, "type": "email", "inputMode": "", "before": "jo@", "selected": "",
        "after": "x.de", "rect": [10, 700.5, 300, 40]})";

TEST(FieldReport, AFocusedFieldAndNoFieldAreRead) {
    const auto field = parseField(Json::parse(kGood));
    ASSERT_TRUE(field && *field);
    EXPECT_EQ((*field)->type, "email");
    EXPECT_EQ((*field)->before, "jo@");
    EXPECT_EQ((*field)->after, "x.de");
    EXPECT_EQ((*field)->position, Vec2(10, 700.5f));
    EXPECT_EQ((*field)->size, Vec2(300, 40));

    const auto none = parseField(Json::parse(R"({"focused": false})"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
}

struct ForgeryCase {
    const char* name;
    const char* member;  // replaced in the good report
    Json value;
};

class FieldForgeryTest : public ::testing::TestWithParam<ForgeryCase> {};

TEST_P(FieldForgeryTest, IsIgnored) {
    Json report = Json::parse(kGood);
    if (GetParam().value.is_discarded()) {
        report.erase(GetParam().member);
    } else {
        report[GetParam().member] = GetParam().value;
    }
    EXPECT_FALSE(parseField(report));
}

INSTANTIATE_TEST_SUITE_P(
    Reports, FieldForgeryTest,
    ::testing::Values(ForgeryCase{"FocusedNotABool", "focused", "yes"},
                      ForgeryCase{"NoType", "type", Json(Json::value_t::discarded)},
                      ForgeryCase{"TypeNotAString", "type", 5},
                      ForgeryCase{"HugeText", "before", std::string(3001, 'a')},
                      ForgeryCase{"RectTooShort", "rect", Json::array({1, 2, 3})},
                      ForgeryCase{"RectNotNumbers", "rect", Json::array({1, "2", 3, 4})},
                      ForgeryCase{"RectFarOff", "rect", Json::array({1e30, 0, 10, 10})},
                      ForgeryCase{"NegativeSize", "rect", Json::array({0, 0, -10, 10})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldReport, AnythingButAnObjectIsIgnored) {
    for (const char* text : {"null", "\"focused\"", "[true]", "{}"}) {
        EXPECT_FALSE(parseField(Json::parse(text))) << text;
    }
}

// Text that would end the call, a line separator (a line end in older scripts), a tag and bytes
// that are no UTF-8: the expression is ASCII, calls the page once, and hands the page every
// character as typed (a bad byte as U+FFFD).
TEST(KeyboardPage, TheContextReachesThePageAsData) {
    const KeyboardContext context{.mode = KeyboardMode::Address,
                                  .readout = true,
                                  .before = "a\"); alert(1); (\"",
                                  .selected = "\xe2\x80\xa8</script>",
                                  .after = "\xff\xc3\xa9"};
    const std::string e = showContextExpression(context);
    for (const char c : e) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << e;
    const std::string call = "window.hoverwebShow(";
    const std::size_t open = e.find(call);
    ASSERT_NE(open, std::string::npos) << e;
    EXPECT_EQ(e.find(call, open + 1), std::string::npos) << e;
    ASSERT_EQ(e.back(), ')');
    const Json shown = Json::parse(e.substr(open + call.size(), e.size() - open - call.size() - 1));
    EXPECT_EQ(shown["mode"], "address");
    EXPECT_EQ(shown["readout"], true);
    EXPECT_EQ(shown["before"], context.before);
    EXPECT_EQ(shown["selected"], context.selected);
    EXPECT_EQ(shown["after"], "\xef\xbf\xbd\xc3\xa9");
}

}  // namespace
}  // namespace hw::web::chromium
