// The on-screen keyboard (on the sim keyboard page) and the hardware keyboard listener.
#include "platform/web/sim_keys.h"
#include "platform/webview/hardware_keyboard_listener.h"
#include "platform/webview/on_screen_keyboard.h"
#include "web_view_fixture.h"

namespace hw::webview::testing {
namespace {

using KeyboardTest = WebFixture;

// Each press goes through the page like a user's click, at the centre simKeyCentre finds for that
// key, and comes back through keyTyped.
TEST_F(KeyboardTest, OnScreenKeysArriveAsKeyStringsAndRemoveAllListenersStopsThem) {
    OnScreenKeyboard& keyboard = OnScreenKeyboard::instantiate(engine);
    step(3);
    ASSERT_TRUE(keyboard.webView().isInitialized());
    std::vector<std::string> typed;
    const Connection connection =
        keyboard.keyTyped.subscribe([&](const std::string& key) { typed.push_back(key); });
    for (const char* key : {"q", "", "a", "Backspace", " ", "Enter"}) {
        keyboard.webView().clickAt(web::testing::simKeyCentre(key));
        step(2);  // the page handles the click, then its key reaches the main thread
    }
    EXPECT_EQ(typed, (std::vector<std::string>{"q", "A", "Backspace", " ", "Enter"}));

    // The connection is still held here, so it is the keyboard dropping its listeners that keeps
    // the count at five.
    keyboard.removeAllListeners();
    keyboard.webView().clickAt(web::testing::simKeyCentre("w"));
    step(2);
    EXPECT_EQ(typed.size(), 5u);
}

TEST_F(KeyboardTest, OnScreenKeyboardIsAResizableSceneObject) {
    OnScreenKeyboard& keyboard = OnScreenKeyboard::instantiate(engine);
    EXPECT_EQ(keyboard.size(),
              Vec2(OnScreenKeyboard::kDefaultWidth, OnScreenKeyboard::kDefaultHeight));
    // Both expected sizes fit 1300 pixels per unit, rounded to the nearest: 1.0584 gives 1375.92,
    // so 1376, and 0.441 gives 573.3, so 573.
    keyboard.resize(1.0584f, 0.441f);
    EXPECT_EQ(keyboard.webView().pixelSize(), (web::PageSize{1376, 573}));
    EXPECT_EQ(keyboard.webView().transform().parent(), &keyboard.transform());

    step(3);
    int typed = 0;
    const Connection connection2 =
        keyboard.keyTyped.subscribe([&](const std::string&) { ++typed; });
    // Hidden only after the page had its steps and a listener was added, so a count of zero comes
    // from the inactive object and not from a page that was not ready.
    keyboard.gameObject().setActive(false);  // hidden: its keys are not reported
    keyboard.webView().clickAt(web::testing::simKeyCentre("q"));
    step(2);
    EXPECT_EQ(typed, 0);
}

TEST_F(KeyboardTest, HardwareKeysArriveAsKeyStringsInTypingOrder) {
    HardwareKeyboardListener& listener = HardwareKeyboardListener::instantiate(engine);
    std::vector<std::string> typed;
    const Connection connection3 =
        listener.keyTyped.subscribe([&](const std::string& key) { typed.push_back(key); });
    // The two bytes of the accented letter arrive as one string. The newline and the Return key
    // together give a single "Enter", and Shift alone gives nothing.
    engine.input().queueText("h\xC3\xA9\n");
    engine.input().queueKey(KeyCode::H, true);  // types text: reported through the text only
    engine.input().queueKey(KeyCode::Return, true);
    engine.input().queueKey(KeyCode::LeftArrow, true);
    engine.input().queueKey(KeyCode::LeftShift, true);
    step();
    EXPECT_EQ(typed, (std::vector<std::string>{"h", "\xC3\xA9", "Enter", "ArrowLeft"}));

    // The step lets the destruction take effect before more text is queued. The connection
    // outlives the listener, and the count stays at four.
    engine.destroy(listener.gameObject());
    step();
    engine.input().queueText("x");
    step();
    EXPECT_EQ(typed.size(), 4u);
}

}  // namespace
}  // namespace hw::webview::testing
