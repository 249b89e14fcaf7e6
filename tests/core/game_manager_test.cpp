// Application manager: creation, keyboard attachment, the maximum-windows notice, the
// window-count watcher.
#include "windows/browser_fixture.h"

#include "placement/place_object_front_camera.h"
#include "placement/ui_manager.h"
#include "platform/ar/ar_session.h"
#include "platform/ar/ar_tracker.h"
#include "platform/engine/transform.h"
#include "platform/io/scene_file.h"

namespace hw::windows::test {
namespace {

TEST_F(BrowserTest, CreationTurnsVSyncOffAndFixesTheScreenCentre) {
    EXPECT_EQ(engine.screen().vSyncCount, 0);
    EXPECT_EQ(gm->centerOfScreen, Vec2(540, 1170));
    ASSERT_TRUE(gm->keyboard);

    // Width and height change after start-up. A centre computed again from the new size would have
    // x near 1170 and y at 540, so the old value shows that it is taken once.
    engine.screen().setSize(2341, 1080);  // portrait to landscape
    frames(1);
    EXPECT_EQ(gm->centerOfScreen, Vec2(540, 1170));
}

TEST_F(BrowserTest, KeyboardHangsBelowTheCurrentPageAtTheWindowsScope) {
    WindowController& w = makeWindow();
    // The scope is set before the frame runs, and the keyboard's offset and size are then read
    // after that frame.
    w.scope = 2;
    frames(1);
    const Transform& kb = keyboard().transform();
    ASSERT_EQ(kb.parent(), &w.mainWebView->transform());
    // With scope 2 the keyboard sits at y = 2 * -0.225 - 0.01 = -0.46: the drop grows with the
    // scope, the gap of 0.01 does not.
    EXPECT_TRUE(math::approxEqual(kb.localPosition(), Vec3(0, 2 * -0.225f - 0.01f, 0)));
    EXPECT_TRUE(math::approxEqual(kb.localRotation(), math::identity()));
    EXPECT_TRUE(math::approxEqual(kb.localScale(), Vec3(1)));
    // The scope shows in the keyboard's size while its local scale stays 1. The two-component size
    // is widened with z = 0 to compare it as a Vec3.
    EXPECT_TRUE(math::approxEqual(Vec3(keyboard().size(), 0), Vec3(0.72f, 0.5f, 0)));
}

TEST_F(BrowserTest, AttachingTheKeyboardTwiceLeavesOneForwarder) {
    WindowController& w = openWindow();
    // A stray listener goes too.
    const Connection stray = keyboard().keyTyped.subscribe([](const std::string&) {});
    // Each call has to clear the listeners of keyTyped before adding its own. Otherwise the stray
    // one and the earlier forwarder would remain and the count would exceed 1.
    gm->InitKeyboard();
    gm->InitKeyboard();
    EXPECT_EQ(keyboard().keyTyped.size(), 1u);
    // One key press must reach the window once; a doubled forwarder would deliver "z" twice.
    pressKeyboardKey("z");
    EXPECT_EQ(keysOf(w), std::vector<std::string>{"z"});
}

TEST_F(BrowserTest, MaximumWindowsNoticeIsShownOnRequest) {
    SceneObject& notice = engine.createObject("Maximum Notification");
    // Hidden first, so that finding it active afterwards can only come from the call.
    notice.setActive(false);
    gm->maximumNotification = Ref<SceneObject>(&notice);
    gm->EnableMaxWindowsNotify();
    EXPECT_TRUE(notice.activeSelf());
}

// The placement preview and the onboarding prompts, as the watcher and the add button see them.
class PreviewTest : public BrowserTest {
protected:
    // Runs after the BrowserTest constructor, so the engine is ready to take the objects. The
    // preview gets its template here, before the tests run frames.
    PreviewTest() {
        SceneObject& o = engine.createObject("Placement");
        preview = &o.addComponent<placement::PlaceObjectFrontCamera>();
        preview->previewTemplate =
            Ref<SceneObject>(&io::loadTemplate(engine, "templates/preview.json"));
        prompts = &engine.createObject("Onboarding").addComponent<placement::UIManager>();
    }
    bool previewShown() const {
        return preview->currentState == placement::PlaceObjectFrontCamera::State::Preview;
    }
    // Sets the state directly instead of going through the component, so a preview seen later must
    // have been brought back by the watcher or the add button.
    void hidePreview() {
        preview->currentState = placement::PlaceObjectFrontCamera::State::Disabled;
    }

    placement::PlaceObjectFrontCamera* preview = nullptr;
    placement::UIManager* prompts = nullptr;
};

TEST_F(PreviewTest, WatcherBringsThePreviewBackOnlyAfterAFirstPlacement) {
    // The watcher runs during these two seconds with no window open, but isSpawned is still false,
    // so it must leave the preview alone.
    seconds(2);
    EXPECT_EQ(engine.log().count("Start check windows count"), 1u);
    EXPECT_EQ(engine.log().count("Enable preview"), 0u);
    EXPECT_FALSE(previewShown());

    // From here an empty room is enough for the watcher, and 0.75 seconds must include one of its
    // looks.
    prompts->isSpawned = true;
    seconds(0.75f);
    EXPECT_TRUE(previewShown());
    EXPECT_GE(engine.log().count("Enable preview"), 1u);

    WindowController& w = openWindow();
    hidePreview();
    // Drops the earlier "Enable preview" lines, so the count of 0 below covers only the time with
    // the window open.
    engine.log().clear();
    seconds(1.6f);
    EXPECT_FALSE(previewShown());  // a window is open
    EXPECT_EQ(engine.log().count("Enable preview"), 0u);

    // Closing the only window empties the room again, and the watcher must notice without any
    // further request.
    click(w.closeButton);
    seconds(0.8f);
    EXPECT_TRUE(previewShown());
}

// Stands in for the placement preview placing a window in every frame.
class PlacesEveryFrame : public Behaviour {
public:
    // Adds an entry to the manager's planes each frame without opening a window, so only the
    // growth of that list can hold the watcher back.
    void update() override { core::GameManager::Instance()->planes.emplace_back(&transform()); }
};

// A window registers at its start, the frame after the placement that made it: a placement
// since the watcher's last look is a window on its way, not an empty room.
TEST_F(PreviewTest, WatcherTakesAPlacementSinceItsLastLookForAWindow) {
    prompts->isSpawned = true;
    frames();  // the watcher's first look: an empty room
    ASSERT_TRUE(previewShown());
    hidePreview();
    engine.log().clear();

    auto& placing = engine.createObject("Placing").addComponent<PlacesEveryFrame>();
    seconds(2);
    EXPECT_FALSE(previewShown());
    EXPECT_EQ(engine.log().count("Enable preview"), 0u);

    // With no new placements, a look that still sees the last of them may pass first; the next one
    // finds the room empty. The wait is therefore longer than the 0.75 seconds that suffice
    // elsewhere.
    placing.setEnabled(false);
    seconds(1.6f);
    EXPECT_TRUE(previewShown());
}

// windowsOpen must be at least 1, because the test clicks the add button of the first open window.
// preview and notice are the states expected after that click.
struct AddCase {
    const char* name;
    int windowsOpen;
    bool preview;
    bool notice;
};

// PreviewTest already brings in the gtest fixture base, so the parameter comes through
// WithParamInterface; TestWithParam would add a second ::testing::Test.
class AddWindowTest : public PreviewTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddWindowTest, AsksForAnotherWindowUpToThree) {
    const AddCase& c = GetParam();
    SceneObject& notice = engine.createObject("Maximum Notification");
    notice.setActive(false);
    gm->maximumNotification = Ref<SceneObject>(&notice);
    std::vector<WindowController*> open;
    for (int i = 0; i < c.windowsOpen; ++i)
        open.push_back(&openWindow({.name = "W" + std::to_string(i)}));
    // Opening the windows may have run frames with the preview on, so it is switched off just
    // before the click that is being tested.
    hidePreview();

    click(open.front()->addButton);
    EXPECT_EQ(previewShown(), c.preview);
    EXPECT_EQ(notice.activeSelf(), c.notice);
}

// With one or two windows open the click leads to the preview. With three open the limit is
// reached: the notice appears and the preview stays off.
INSTANTIATE_TEST_SUITE_P(Counts, AddWindowTest,
                         ::testing::Values(AddCase{"One", 1, true, false},
                                           AddCase{"Two", 2, true, false},
                                           AddCase{"Three", 3, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// line is the full log text expected for the device, and sessionEnabled the state in which the AR
// session must end.
struct AvailabilityCase {
    const char* name;
    bool supportsAR;
    const char* line;
    bool sessionEnabled;
};

class AvailabilityTest : public BrowserTest,
                         public ::testing::WithParamInterface<AvailabilityCase> {};

TEST_P(AvailabilityTest, StartUpChecksTheDeviceAndEnablesTheSessionWhenSupported) {
    const AvailabilityCase& c = GetParam();
    ar::Environment room;
    room.device.supportsAR = c.supportsAR;
    // Makes the device's answer take three frames, so the test can look once before it arrives and
    // once after.
    room.device.availabilityCheckFrames = 3;
    ar::installSimulatedTracker(engine, room);
    SceneObject& sessionObject = engine.createObject("AR Session");
    ar::ARSession& session = sessionObject.addComponent<ar::ARSession>();
    // Starts disabled, so an enabled session at the end is the manager's doing. The manager gets
    // its reference before the frames run.
    session.setEnabled(false);
    gm->m_Session = Ref<ar::ARSession>(&session);

    frames(2);  // the check is still running
    EXPECT_EQ(engine.log().countContaining("supported AR."), 0u);
    frames(6);
    EXPECT_EQ(engine.log().count(c.line), 1u);
    // "supported AR." ends both possible lines, so a total of 1 means that the other verdict was
    // not logged as well.
    EXPECT_EQ(engine.log().countContaining("supported AR."), 1u);
    EXPECT_EQ(session.enabled(), c.sessionEnabled);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, AvailabilityTest,
    ::testing::Values(AvailabilityCase{"Supported", true, "Device is supported AR.", true},
                      AvailabilityCase{"Unsupported", false, "Device is not supported AR.", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hw::windows::test
