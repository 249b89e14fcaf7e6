// The sim web's URL normal form, and the percent-encoding of URL text.
#include "platform/web/percent_encoding.h"
#include "platform/web/sim/url.h"

#include <gtest/gtest.h>

namespace hw::web::sim {
namespace {

// One row of the table: text as a user or page might give it, and the normal form expected. An
// empty optional means the text must be refused, not repaired.
struct UrlCase {
    std::string input;
    std::optional<std::string> normal;
};

class NormalizeUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(NormalizeUrlTest, Normalizes) {
    EXPECT_EQ(normalizeUrl(GetParam().input), GetParam().normal);
}

// Where a character stands decides its fate: blanks around the text are trimmed and a tab inside
// is dropped, yet an inner space or \x01 refuses the URL. The NUL row gives its length, 15
// characters of address plus NUL and x, because a plain literal would end at the NUL and pass as a
// good URL.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeUrlTest,
    ::testing::Values(UrlCase{"https://a.test/", "https://a.test/"},
                      UrlCase{"HTTPS://A.Test", "https://a.test/"},
                      UrlCase{"https://a.test?q=1", "https://a.test/?q=1"},
                      UrlCase{"https://a.test/x/../y/./z", "https://a.test/y/z"},
                      UrlCase{"  https://a.test/\n", "https://a.test/"},
                      UrlCase{"https://a.\ttest/", "https://a.test/"},
                      UrlCase{"about:blank", "about:blank"}, UrlCase{"a.test", std::nullopt},
                      UrlCase{"", std::nullopt}, UrlCase{"/relative/path", std::nullopt},
                      UrlCase{"https://a.test/\x01x", std::nullopt},
                      UrlCase{"https://a.test/a b", std::nullopt},
                      UrlCase{std::string("https://a.test/\0x", 17), std::nullopt}));

TEST(SimUrl, DisplayEscapesEverythingUnprintableAndCutsLongTexts) {
    EXPECT_EQ(escapeForDisplay("a b\x01\xC3\xA9"), "a%20b%01%C3%A9");
    EXPECT_EQ(escapeForDisplay(std::string(5000, 'x'), 10), "xxxxxxxx...");
}

TEST(PercentEncoding, KeepsOnlyUnreservedCharactersAndTheOnesAsked) {
    // Encoding works on bytes: the two bytes of the accented letter become two escapes.
    EXPECT_EQ(percentEncode("C# & C++ \xC3\xA9~"), "C%23%20%26%20C%2B%2B%20%C3%A9~");
    // The second argument names extra characters to keep. A percent sign is itself escaped, so %d
    // cannot be read back as an escape.
    EXPECT_EQ(percentEncode("a b/c%d.html", "/"), "a%20b/c%25d.html");
    EXPECT_EQ(percentEncode(std::string("x\0y", 3), "/"), "x%00y");
}

}  // namespace
}  // namespace hw::web::sim
