// Key strings: what counts as one, and the named keys of key codes.
#include "platform/engine/key_string.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

struct KeyStringCase {
    std::string text;
    bool isKey;
};

class KeyStringTest : public ::testing::TestWithParam<KeyStringCase> {};

TEST_P(KeyStringTest, Classifies) {
    EXPECT_EQ(isKeyString(GetParam().text), GetParam().isKey);
}

// Length in bytes does not decide: two, three and four bytes pass when they form one UTF-8
// character, while "ab" fails as two. Named keys match by exact case, so "enter" is neither a name
// nor a single character. The zero byte needs std::string(1, '\0'), because a plain literal would
// end at the zero and repeat the empty case.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyStringTest,
    ::testing::Values(KeyStringCase{"a", true}, KeyStringCase{"Z", true}, KeyStringCase{" ", true},
                      KeyStringCase{"\xC3\xA9", true},          // é
                      KeyStringCase{"\xE2\x82\xAC", true},      // €
                      KeyStringCase{"\xF0\x9F\x98\x80", true},  // an emoji
                      KeyStringCase{"Enter", true}, KeyStringCase{"ArrowDown", true},
                      KeyStringCase{"End", true}, KeyStringCase{"", false},
                      KeyStringCase{"ab", false}, KeyStringCase{"enter", false},
                      KeyStringCase{"\n", false}, KeyStringCase{std::string(1, '\0'), false},
                      KeyStringCase{"\x7F", false}, KeyStringCase{"\xC3", false},  // cut short
                      KeyStringCase{"\xC0\xAF", false},                            // overlong "/"
                      KeyStringCase{"\xED\xA0\x80", false},                        // a surrogate
                      KeyStringCase{std::string(100000, 'x'), false}));

TEST(KeyStrings, NamedKeysOfKeyCodes) {
    EXPECT_EQ(namedKeyFor(KeyCode::Return), "Enter");
    EXPECT_EQ(namedKeyFor(KeyCode::KeypadEnter), "Enter");
    EXPECT_EQ(namedKeyFor(KeyCode::LeftArrow), "ArrowLeft");
    EXPECT_EQ(namedKeyFor(KeyCode::Delete), "Delete");
    // A letter key and a modifier have no named key, and the answer for them is an empty string,
    // which isKeyString itself rejects.
    EXPECT_EQ(namedKeyFor(KeyCode::A), "");
    EXPECT_EQ(namedKeyFor(KeyCode::LeftShift), "");
    // Ties the two functions together: a name in kNamedKeys that isKeyString refused would fail
    // here, with the name in the message.
    for (std::string_view name : kNamedKeys) EXPECT_TRUE(isKeyString(name)) << name;
}

// The newline and \x01 are dropped, and \xFF, which cannot occur in UTF-8, is skipped alone, so
// the "!" behind it survives.
TEST(KeyStrings, TextSplitsIntoCharactersWithoutControlsOrBrokenBytes) {
    EXPECT_EQ(keyStringsOfText("h\xC3\xA9\n\x01y \xFF!"),
              (std::vector<std::string>{"h", "\xC3\xA9", "y", " ", "!"}));
}

}  // namespace
}  // namespace hw
