// Key strings as DevTools key events, the addresses a web view refuses to open, and page
// text in log lines.

#include "platform/web/chromium/key_input.h"
#include "platform/web/chromium/url_policy.h"
#include "platform/web/log_text.h"

#include <gtest/gtest.h>

namespace hw::web::chromium {
namespace {

// Feeds fixed inputs to three helpers and compares what they return: keyCommands turns a key
// string into a list of protocol commands, refuseUrl gives a reason or nothing, and forLog
// flattens and shortens page text. The key and address tests are table driven, so one test body
// runs once per row and reads that row through GetParam. Nothing is sent to a browser; only method
// names, parameter fields and strings are checked. The cases share no state and can run in any
// order.
struct KeyCase {
    const char* key;
    const char* downType;
    const char* code;
    // This is the code of the physical key, not of the character: "!" expects 49 just as "1" does,
    // and "a" expects 65, the code of the capital letter.
    int virtualKey;
    const char* text;  // nullptr: no text field
    // DevTools modifier bits, where 8 is Shift. Rows whose character needs Shift on a US keyboard,
    // such as "Q" or "?", expect 8, and the others expect 0.
    int modifiers;
};

class KeyCommandsTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyCommandsTest, PressAndReleaseLikeAUsKeyboard) {
    const KeyCase& c = GetParam();
    const auto cmds = keyCommands(c.key);
    // Fatal on purpose, because the next lines index both commands.
    ASSERT_EQ(cmds.size(), 2u);
    const auto& down = cmds[0].params;
    const auto& up = cmds[1].params;
    EXPECT_EQ(cmds[0].method, "Input.dispatchKeyEvent");
    EXPECT_EQ(down["type"], c.downType);
    EXPECT_EQ(down["code"], c.code);
    EXPECT_EQ(down["windowsVirtualKeyCode"], c.virtualKey);
    EXPECT_EQ(down["modifiers"], c.modifiers);
    if (c.text) {
        EXPECT_EQ(down["text"], c.text);
    } else {
        EXPECT_FALSE(down.contains("text"));
    }
    EXPECT_EQ(up["type"], "keyUp");
    // The release is compared with the press rather than with the table, so a row needs no extra
    // columns for it.
    EXPECT_EQ(up["key"], down["key"]);
    EXPECT_EQ(up["code"], down["code"]);
    EXPECT_EQ(up["windowsVirtualKeyCode"], down["windowsVirtualKeyCode"]);
    EXPECT_FALSE(up.contains("text"));
}

// Rows with text expect keyDown and rows without it expect rawKeyDown. "Enter" and "\n" are two
// spellings of one key, and both must send "\r" as their text.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCommandsTest,
    testing::Values(KeyCase{"a", "keyDown", "KeyA", 65, "a", 0},
                    KeyCase{"Q", "keyDown", "KeyQ", 81, "Q", 8},
                    KeyCase{"1", "keyDown", "Digit1", 49, "1", 0},
                    KeyCase{"!", "keyDown", "Digit1", 49, "!", 8},
                    KeyCase{")", "keyDown", "Digit0", 48, ")", 8},
                    KeyCase{" ", "keyDown", "Space", 32, " ", 0},
                    KeyCase{".", "keyDown", "Period", 190, ".", 0},
                    KeyCase{"?", "keyDown", "Slash", 191, "?", 8},
                    KeyCase{"Enter", "keyDown", "Enter", 13, "\r", 0},
                    KeyCase{"\n", "keyDown", "Enter", 13, "\r", 0},
                    KeyCase{"Backspace", "rawKeyDown", "Backspace", 8, nullptr, 0},
                    KeyCase{"Tab", "rawKeyDown", "Tab", 9, nullptr, 0},
                    KeyCase{"Escape", "rawKeyDown", "Escape", 27, nullptr, 0},
                    KeyCase{"Delete", "rawKeyDown", "Delete", 46, nullptr, 0},
                    KeyCase{"ArrowLeft", "rawKeyDown", "ArrowLeft", 37, nullptr, 0},
                    KeyCase{"ArrowUp", "rawKeyDown", "ArrowUp", 38, nullptr, 0},
                    KeyCase{"ArrowRight", "rawKeyDown", "ArrowRight", 39, nullptr, 0},
                    KeyCase{"ArrowDown", "rawKeyDown", "ArrowDown", 40, nullptr, 0},
                    KeyCase{"Home", "rawKeyDown", "Home", 36, nullptr, 0},
                    KeyCase{"End", "rawKeyDown", "End", 35, nullptr, 0}));

TEST(KeyCommands, OtherTextIsInsertedAndEmptyDoesNothing) {
    // None of these is a single key of the table: a two-byte letter, a four-byte emoji, two
    // characters at once and a control byte. Each must go out whole in one insertText command.
    for (const char* text : {"\xc3\xa9", "\xf0\x9f\x98\x80", "ab", "\x01"}) {
        const auto cmds = keyCommands(text);
        ASSERT_EQ(cmds.size(), 1u) << text;
        EXPECT_EQ(cmds[0].method, "Input.insertText");
        EXPECT_EQ(cmds[0].params["text"], text);
    }
    EXPECT_TRUE(keyCommands("").empty());
}

struct UrlCase {
    const char* url;
    bool allowed;
};

class UrlPolicyTest : public testing::TestWithParam<UrlCase> {};

TEST_P(UrlPolicyTest, OnlyWebAddressesAreOpened) {
    // refuseUrl returns a value only when it refuses, so having no value means the address is
    // allowed.
    EXPECT_EQ(!refuseUrl(GetParam().url).has_value(), GetParam().allowed) << GetParam().url;
}

// The refused rows include other letter case, leading blanks or control bytes, and a tab or
// newline inside the scheme, since URL parsers drop those and would still see "javascript".
// "about:blank" passes while "about:settings" does not, so that scheme alone is not enough.
INSTANTIATE_TEST_SUITE_P(
    Urls, UrlPolicyTest,
    testing::Values(
        UrlCase{"https://example.org/a?b#c", true}, UrlCase{"HTTP://127.0.0.1:8080/", true},
        UrlCase{"about:blank", true}, UrlCase{"data:text/html,<h1>hi</h1>", true},
        UrlCase{"javascript:alert(1)", false}, UrlCase{"JavaScript:alert(1)", false},
        UrlCase{"  javascript:alert(1)", false}, UrlCase{"java\tscript:alert(1)", false},
        UrlCase{"java\nscript:alert(1)", false}, UrlCase{"\x01javascript:alert(1)", false},
        UrlCase{"file:///etc/passwd", false}, UrlCase{"chrome://version", false},
        UrlCase{"chrome-extension://abc/x.html", false},
        UrlCase{"view-source:https://example.org/", false},
        UrlCase{"blob:https://example.org/uuid", false}, UrlCase{"about:settings", false},
        UrlCase{"example.org", false}, UrlCase{"", false}));

TEST(UrlPolicy, ReasonNamesTheScheme) {
    // The reason quotes the scheme in lower case even when the address was written in capitals.
    EXPECT_EQ(refuseUrl("FILE:///etc/passwd"), "the scheme 'file' is not allowed");
    EXPECT_EQ(refuseUrl("example.org"), "it has no scheme");
}

TEST(LogText, PagesCannotForgeLogLinesOrFloodThem) {
    // Each control character becomes one space, so "\r" followed by "\x1b" leaves two spaces
    // before "[31m".
    EXPECT_EQ(forLog("ok\nError: fake\r\x1b[31m"), "ok Error: fake  [31m");
    const std::string cut = forLog("data:text/html," + std::string(1000, 'x'));
    // The input has 15 + 1000 = 1015 characters; 160 are kept and "..." brings the result to 163.
    EXPECT_EQ(cut.size(), 163u);
    EXPECT_EQ(cut.substr(160), "...");
}

}  // namespace
}  // namespace hw::web::chromium
