// Window lifecycle: start-up, focus and the keyboard, close, reset, settings, and windows
// that only bring their web view up.
#include "windows/browser_fixture.h"

#include "platform/engine/transform.h"
#include "platform/ui/selection_keeper.h"

namespace hw::windows::test {
namespace {

// Moves WindowController objects through their life a few frames at a time and checks that three
// things stay in step: the registry gm->windows, gm->currentWindow, and the parent of the
// keyboard. The keyboard is a scene object that hangs under the web view of the window it serves,
// so its parent shows which window that is. State changes inside frames, so the tests act, run
// frames, then look; makeWindow returns before the window has registered, openWindow after. A Ref
// turns false once its object is destroyed, which is how removal is seen.
bool hangsUnder(const webview::OnScreenKeyboard& kb, const WindowController& w) {
    return kb.transform().parent() == &w.mainWebView->transform();
}

TEST_F(BrowserTest, StartUpMakesTheWindowCurrentWithTheKeyboardAndRegistersIt) {
    WindowController& w = makeWindow();
    // Creating the window does not register it; that happens in the first frame.
    EXPECT_TRUE(gm->windows.empty());
    frames(1);
    ASSERT_TRUE(w.mainWebView);
    EXPECT_EQ(gm->currentWindow.get(), &w);
    ASSERT_EQ(gm->windows.size(), 1u);
    EXPECT_EQ(gm->windows[0].get(), &w);
    EXPECT_TRUE(hangsUnder(keyboard(), w));
    EXPECT_TRUE(keyboard().gameObject().activeInHierarchy());

    // The page: 0.36 x 0.225 of the scope, under the root, turned to face the viewer.
    const Transform& view = w.mainWebView->transform();
    EXPECT_EQ(view.parent(), &w.transform());
    // Both sides come from one scope size: 0.36 * 2.94 = 1.0584 and 0.225 * 2.94 = 0.6615. The
    // zero z only pads the sizes so that they can be compared as Vec3.
    EXPECT_TRUE(math::approxEqual(Vec3(w.mainWebView->size(), 0), Vec3(1.0584f, 0.6615f, 0)));
    EXPECT_TRUE(math::approxEqual(view.localRotation(), math::angleAxis(180, Vec3(0, 1, 0))));
    EXPECT_FLOAT_EQ(w.mainWebView->scrollingSensitivity(), 0.07f);
    // The web view exists after one frame, but the window does not count as initialised until a
    // few frames later. Code that uses the page must allow for this gap.
    EXPECT_FALSE(w.isInitialized);

    frames(5);
    EXPECT_TRUE(w.isInitialized);
    EXPECT_FLOAT_EQ(w.mainWebView->resolution(), 1300);
    EXPECT_EQ(w.mainWebView->url(), kHome);
}

TEST_F(BrowserTest, APageClickMovesTheKeyboardAndItsKeysToThatWindow) {
    WindowController& first = openWindow({.name = "First"});
    WindowController& second = openWindow({.name = "Second"});
    // The second window was opened last and so holds the keyboard; the click has to take it away.
    first.mainWebView->clickAt({0.5f, 0.9f});
    frames(2);
    EXPECT_EQ(gm->currentWindow.get(), &first);
    EXPECT_TRUE(hangsUnder(keyboard(), first));

    pressKeyboardKey("q");
    EXPECT_EQ(keysOf(first), std::vector<std::string>{"q"});
    EXPECT_TRUE(keysOf(second).empty());
}

TEST_F(BrowserTest, EditingAnotherWindowsAddressFieldBringsTheKeyboardThere) {
    WindowController& first = openWindow({.name = "First"});
    openWindow({.name = "Second"});
    first.urlField->activateInputField();
    frames(1);
    EXPECT_EQ(gm->currentWindow.get(), &first);
    EXPECT_TRUE(hangsUnder(keyboard(), first));
    // Emptied first, so that the field ends up with the typed key alone and not the key added to
    // the address.
    first.urlField->setText("");
    pressKeyboardKey("w");
    EXPECT_EQ(first.urlField->text(), "w");
}

TEST_F(BrowserTest, ClosingANonCurrentWindowLeavesTheKeyboard) {
    WindowController& first = openWindow({.name = "First"});
    WindowController& second = openWindow({.name = "Second"});
    click(first.closeButton);
    frames(1);
    ASSERT_EQ(gm->windows.size(), 1u);
    EXPECT_EQ(gm->windows[0].get(), &second);
    EXPECT_TRUE(hangsUnder(keyboard(), second));
    EXPECT_TRUE(keyboard().gameObject().activeInHierarchy());
}

TEST_F(BrowserTest, ClosingTheCurrentWindowFreesAndHidesTheKeyboard) {
    WindowController& w = openWindow();
    // Taken before the close, because w must not be used once its object is destroyed; the Ref can
    // still be asked.
    const Ref<SceneObject> root(&w.gameObject());
    click(w.closeButton);  // closes from inside its own button's click
    frames(1);
    EXPECT_FALSE(root);
    EXPECT_TRUE(gm->windows.empty());
    ASSERT_TRUE(gm->keyboard);
    // The keyboard has to be detached before the window's object goes, or it would be destroyed as
    // a child of that window's web view.
    EXPECT_EQ(keyboard().transform().parent(), nullptr);
    EXPECT_FALSE(keyboard().gameObject().activeSelf());

    pressKeyboardKey("x");  // for a window that is gone: dropped
    engine.input().queueText("y");
    frames(2);

    WindowController& next = openWindow();
    EXPECT_TRUE(hangsUnder(keyboard(), next));
    EXPECT_TRUE(keyboard().gameObject().activeInHierarchy());
}

TEST_F(BrowserTest, TwoWindowsClosedInOneFrameLeaveAConsistentRegistry) {
    WindowController& first = openWindow({.name = "First"});
    WindowController& second = openWindow({.name = "Second"});
    first.CloseWindow();
    // No frame runs between the two calls, so closing the current window meets the state that the
    // first close left in the same frame.
    second.CloseWindow();
    frames(1);
    EXPECT_TRUE(gm->windows.empty());
    ASSERT_TRUE(gm->keyboard);
    EXPECT_EQ(keyboard().transform().parent(), nullptr);
    // Two open windows have two listeners, so one left here would belong to a window that was not
    // fully taken down.
    EXPECT_EQ(engine.findObjectsOfType<webview::HardwareKeyboardListener>().size(), 0u);
}

TEST_F(BrowserTest, HardwareKeysGoOnlyToTheCurrentWindowsPage) {
    WindowController& first = openWindow({.name = "First"});
    WindowController& second = openWindow({.name = "Second"});
    ASSERT_EQ(engine.findObjectsOfType<webview::HardwareKeyboardListener>().size(), 2u);
    // Both windows have a listener, yet the key must arrive once, at the window opened last.
    engine.input().queueText("k");
    frames(1);
    EXPECT_TRUE(keysOf(first).empty());
    EXPECT_EQ(keysOf(second), std::vector<std::string>{"k"});
}

TEST_F(BrowserTest, KeysEditTheAddressFieldWhileItIsBeingEdited) {
    WindowController& w = openWindow();
    EXPECT_TRUE(ui::keepsSelection(&keyboard().gameObject()));  // its presses keep the focus
    w.urlField->activateInputField();
    w.urlField->setText("");
    // One key from each keyboard goes into the same field in order, giving "ab", and the page gets
    // neither.
    pressKeyboardKey("a");
    engine.input().queueText("b");
    frames(1);
    EXPECT_EQ(w.urlField->text(), "ab");
    EXPECT_TRUE(keysOf(w).empty());
}

TEST_F(BrowserTest, ResetAfterAResizePutsTheWindowBackInFrontOfTheCamera) {
    // Away from the origin and turned on two axes, so a reset to a fixed pose would not pass.
    camera->setPosition(Vec3(1, 1.5f, -2));
    camera->setRotation(math::euler(10, 30, 0));
    WindowController& w = openWindow();
    w.transform().setLocalScale(Vec3(2.5f));
    w.transform().setPosition(Vec3(4, 0, 4));
    click(w.resetButton);
    EXPECT_TRUE(math::approxEqual(w.transform().localScale(), Vec3(1)));
    // No frame runs after the click, so the reset takes effect at once. The offset follows the
    // camera's full forward direction, pitch included.
    EXPECT_TRUE(
        math::approxEqual(w.transform().position(), camera->position() + 0.8f * camera->forward()));
    EXPECT_TRUE(math::approxEqual(w.transform().rotation(), camera->rotation()));
}

TEST_F(BrowserTest, SettingsButtonsShowAndHideThePanel) {
    WindowController& w = openWindow();
    click(w.settingsButton);
    EXPECT_TRUE(w.SettingsPanel->activeSelf());
    click(w.closeSettingsButton);
    EXPECT_FALSE(w.SettingsPanel->activeSelf());
}

TEST_F(BrowserTest, AWindowDisabledOnInitBringsItsPageUpAndRemovesItself) {
    WindowController& current = openWindow({.name = "Current"});
    WindowController& w = makeWindow({.disabledOnInit = true, .name = "Warm-up"});
    const Ref<SceneObject> root(&w.gameObject());
    frames(1);
    ASSERT_EQ(gm->windows.size(), 2u);  // registered, but not current and without keyboard
    EXPECT_EQ(gm->currentWindow.get(), &current);
    EXPECT_TRUE(hangsUnder(keyboard(), current));

    frames(2);  // its web view is up
    ASSERT_TRUE(root);
    // The window leaves the registry as soon as its page is up, while its object lives on for a
    // moment; w may still be used below because root holds.
    EXPECT_EQ(gm->windows.size(), 1u);
    w.mainWebView->clickAt({0.5f, 0.9f});  // current on a click, but no keyboard
    frames(1);
    EXPECT_EQ(gm->currentWindow.get(), &w);
    EXPECT_TRUE(hangsUnder(keyboard(), current));

    // Brackets the delayed removal: the object is still there after 0.4 s and gone after 0.4 +
    // 0.15 = 0.55 s.
    seconds(0.4f);
    EXPECT_TRUE(root);
    seconds(0.15f);
    EXPECT_FALSE(root);
    EXPECT_EQ(gm->windows.size(), 1u);
}

TEST_F(BrowserTest, AWindowDestroyedWithoutClosingLeavesTheRegistry) {
    WindowController& w = openWindow();
    // Skips CloseWindow, so nothing detaches the keyboard first; the registry entry must go all
    // the same.
    engine.destroy(w.gameObject());
    frames(1);
    EXPECT_TRUE(gm->windows.empty());
    // The keyboard went with the window; the next window gets a new one.
    WindowController& next = openWindow();
    ASSERT_TRUE(gm->keyboard);
    EXPECT_TRUE(hangsUnder(keyboard(), next));
}

}  // namespace
}  // namespace hw::windows::test
