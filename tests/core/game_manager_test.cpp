// Application manager: creation, keyboard attachment, the maximum-windows notice.
#include "windows/browser_fixture.h"

#include "platform/engine/transform.h"

namespace hw::windows::test {
namespace {

TEST_F(BrowserTest, CreationTurnsVSyncOffAndFixesTheScreenCentre) {
    EXPECT_EQ(engine.screen().vSyncCount, 0);
    EXPECT_EQ(gm->centerOfScreen, Vec2(540, 1170));
    ASSERT_TRUE(gm->keyboard);

    engine.screen().setSize(2341, 1080);  // portrait to landscape
    frames(1);
    EXPECT_EQ(gm->centerOfScreen, Vec2(540, 1170));
}

TEST_F(BrowserTest, KeyboardHangsBelowTheCurrentPageAtTheWindowsScope) {
    WindowController& w = makeWindow();
    w.scope = 2;
    frames(1);
    const Transform& kb = keyboard().transform();
    ASSERT_EQ(kb.parent(), &w.mainWebView->transform());
    EXPECT_TRUE(math::approxEqual(kb.localPosition(), Vec3(0, 2 * -0.225f - 0.01f, 0)));
    EXPECT_TRUE(math::approxEqual(kb.localRotation(), math::identity()));
    EXPECT_TRUE(math::approxEqual(kb.localScale(), Vec3(1)));
    EXPECT_TRUE(math::approxEqual(Vec3(keyboard().size(), 0), Vec3(0.72f, 0.3f, 0)));
}

TEST_F(BrowserTest, AttachingTheKeyboardTwiceLeavesOneForwarder) {
    WindowController& w = openWindow();
    keyboard().keyTyped.subscribe([](const std::string&) {});  // a stray listener goes too
    gm->InitKeyboard();
    gm->InitKeyboard();
    EXPECT_EQ(keyboard().keyTyped.size(), 1u);
    keyboard().keyTyped.invoke("z");
    EXPECT_EQ(keysOf(w), std::vector<std::string>{"z"});
}

TEST_F(BrowserTest, MaximumWindowsNoticeIsShownOnRequest) {
    SceneObject& notice = engine.createObject("Maximum Notification");
    notice.setActive(false);
    gm->maximumNotification = Ref<SceneObject>(&notice);
    gm->EnableMaxWindowsNotify();
    EXPECT_TRUE(notice.activeSelf());
}

}  // namespace
}  // namespace hw::windows::test
