// Key strings as DevTools key events, touches and clicks in the page's coordinates, the
// addresses a web view refuses to open, and page text in log lines.

#include "platform/web/chromium/input_mapping.h"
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

// A two-finger gesture as the browser must see it: it compares each event's finger list with
// the last, so a finger that lifts while another stays is a move of the one left, and only
// the last finger's lifting ends the touch. Each event carries the time its fingers were
// there on the browser's clock (events that reach the browser bunched keep their spacing),
// never a time after the browser's now.
TEST(InputMapping, TouchesListTheFingersStillDownInCssPixelsOnTheBrowsersClock) {
    InputMapping mapping;
    mapping.takePageScale(2);  // a page shown at twice its CSS size
    mapping.takePageScale(0);  // not a usable scale: kept as it was
    struct Step {
        TouchType type;
        std::vector<TouchPoint> fingers;
        double seconds;     // the web view's clock
        double browserNow;  // the browser's clock when it is sent
        const char* name;
        double timestamp;
    };
    const Step gesture[] = {
        {TouchType::Start, {{0, {100, 40}}}, 5.0, 1000.0, "touchStart", 1000.0},
        {TouchType::Move, {{0, {90, 40}}, {1, {300, 40}}}, 5.1, 1000.4, "touchMove", 1000.1},
        {TouchType::Move, {{0, {80, 40}}, {1, {320, 40}}}, 5.2, 1000.4, "touchMove", 1000.2},
        {TouchType::End, {{1, {320, 40}}}, 5.9, 1000.5, "touchMove", 1000.5},
        {TouchType::End, {}, 6.0, 1001.0, "touchEnd", 1001.0},
        {TouchType::Cancel, {}, 6.1, 1001.1, "touchCancel", 1001.1},
    };
    for (const Step& step : gesture) {
        SCOPED_TRACE(step.seconds);
        const auto event = mapping.touch(step.type, step.fingers, step.seconds, step.browserNow);
        EXPECT_EQ(event["type"], step.name);
        ASSERT_EQ(event["touchPoints"].size(), step.fingers.size());
        for (std::size_t i = 0; i < step.fingers.size(); ++i) {
            EXPECT_EQ(event["touchPoints"][i]["id"], step.fingers[i].id);
            EXPECT_FLOAT_EQ(event["touchPoints"][i]["x"].get<float>(), step.fingers[i].pixel.x / 2);
        }
        EXPECT_NEAR(event["timestamp"].get<double>(), step.timestamp, 1e-9);
    }
}

TEST(InputMapping, ClicksLandInCssPixelsAndWheelDeltasStayInDevicePixels) {
    InputMapping mapping;
    mapping.takePageScale(0.5);  // a 980-pixel layout shown in half the pixels
    const auto click = mapping.click({100, 50});
    ASSERT_EQ(click.size(), 3u);
    EXPECT_EQ(click[0]["type"], "mouseMoved");
    EXPECT_EQ(click[1]["type"], "mousePressed");
    EXPECT_EQ(click[2]["type"], "mouseReleased");
    for (const auto& event : click) {
        EXPECT_FLOAT_EQ(event["x"].get<float>(), 200);
        EXPECT_FLOAT_EQ(event["y"].get<float>(), 100);
    }
    const auto wheel = mapping.wheel({0, 300}, {100, 50});
    EXPECT_FLOAT_EQ(wheel["x"].get<float>(), 200);
    EXPECT_FLOAT_EQ(wheel["deltaY"].get<float>(), 300);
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
