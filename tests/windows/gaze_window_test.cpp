// A window worked by gaze alone: the view centre is the pointer and the head-mounted viewer's
// one button presses, whatever the mouse or a finger last did.
#include "gaze/nvr_gaze_input_module.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/ui/event_system.h"
#include "platform/ui/physics_raycaster.h"
#include "platform/web/sim_keys.h"
#include "platform/webview/on_screen_keyboard.h"
#include "window_scene.h"
#include "windows/gaze_dwell.h"

#include <string>
#include <vector>

namespace hw::windows::test {
namespace {

class GazeWindow : public WindowScene {
protected:
    GazeWindow() {
        camera->gameObject().addComponent<ui::PhysicsRaycaster>();
        ui::EventSystem::current()->gameObject().addComponent<gaze::NvrGazeInputModule>();
        // The mouse rests far from everything the tests look at.
        pointerAt(Vec2(5, 5));
    }

    void lookAt(const Vec3& world) { camera->lookAt(world); }
    // The world point of a window's page at (u, v) from its top-left corner.
    static Vec3 pagePoint(const WindowController& w, Vec2 uv) {
        const webview::WebView& view = *w.mainWebView;
        return view.transform().transformPoint(view.localFromSurfacePoint(uv));
    }
};

// Pressed on a link, the head turns while the button is held: past the drag threshold the
// press became a scroll and opens nothing; a tremor below it still follows the link.
TEST_F(GazeWindow, APressThatTurnedIntoAScrollFollowsNoLink) {
    struct Case {
        float turnDegrees;
        bool follows;
    };
    for (const Case c : {Case{0, true}, Case{0.1f, true}, Case{3, false}}) {
        SCOPED_TRACE(c.turnDegrees);
        WindowController& w = openWindow();
        w.transform().setPosition(Vec3(0, 0, 1.5f));
        w.mainWebView->loadUrl(kNews);
        frames(kSettleFrames);
        const Vec3 link = pagePoint(w, Vec2(0.5f, 0.05f));
        lookAt(link);
        frames(10);  // past the hold-off of the last press
        press(true);
        frames();
        for (int i = 1; i <= 5; ++i) {
            camera->setRotation(math::lookRotation(glm::normalize(link), Vec3(0, 1, 0)) *
                                math::euler(0, c.turnDegrees * i / 5.0f, 0));
            frames();
        }
        press(false);
        frames(kSettleFrames);
        EXPECT_EQ(w.mainWebView->url(), c.follows ? kMore : kNews);
        camera->setRotation(math::identity());
        w.CloseWindow();
        frames(2);
    }
}

class GazeResize : public GazeWindow {
protected:
    void SetUp() override {
        w = &makeGizmoWindow();
        w->EnableResize();
        a = w->cornerButtons[0];
        b = w->cornerButtons[1];
    }
    WindowController* w = nullptr;
    Ref<ui::Button> a, b;
};

// The dragged corner follows the view centre, not the mouse: a still head keeps the size, a
// head turned along the diagonal shrinks the window under it, and letting go of the button
// ends the drag.
TEST_F(GazeResize, TheCornerFollowsTheGazeUntilTheButtonIsLetGo) {
    const Vec3 pivot = b->transform().position();
    lookAt(a->transform().position());
    frames();
    press(true);
    frames();
    w->ResizeWindow(a);  // the corner's pointer-down
    frames(3);
    EXPECT_NEAR(w->transform().localScale().x, 1, 1e-3f);
    const Vec3 q = pivot + (a->transform().position() - pivot) * 0.6f;
    lookAt(q);
    frames();
    EXPECT_NEAR(w->transform().localScale().x, 0.6f, 1e-3f);
    expectNear(a->transform().position(), q, 1e-3f);
    expectNear(b->transform().position(), pivot);
    EXPECT_FALSE(isOn(a));

    press(false);
    frames();
    EXPECT_TRUE(isOn(a));
    lookAt(Vec3(0, 0, 2));
    frames(2);
    EXPECT_NEAR(w->transform().localScale().x, 0.6f, 1e-3f);
}

// A ring is picked by looking at it, and turning the head while the button is held turns the
// window as dragging the pointer the same way across the screen does; a still head turns
// nothing.
TEST_F(GazeWindow, ARingTurnsTheWindowAsTheHeadMoves) {
    WindowController& w = makeGizmoWindow();
    Transform& window = w.transform();
    w.RotateWindow();
    const Vec3 handle = w.xRot->transform().position();
    lookAt(handle);
    frames();
    ASSERT_EQ(w.selected, w.xRot);
    press(true);
    frames(3);
    EXPECT_EQ(engine.log().count("StartRotating"), 1u);
    EXPECT_NEAR(angleOf(window), 0, 1e-3f);

    // The head turns down: the ring moves up the view as the pointer moved down the screen.
    lookAt(handle - Vec3(0, 0.2f, 0));
    frames();
    const float perFrame = angleOf(window);
    EXPECT_GT(perFrame, 0.2f);
    frames();  // held still away from the start: the same turn again
    EXPECT_NEAR(angleOf(window), 2 * perFrame, 0.05f);
}

class Dwell : public GazeWindow {
protected:
    void SetUp() override {
        dwell = &gm->gameObject().addComponent<GazeDwell>();
        // The manager made its keyboard before the physics world existed; the window makes
        // a new one when it takes the keyboard, with a surface the gaze can hit.
        engine.destroyImmediate(gm->keyboard->gameObject());
        w = &openWindow();
        w->transform().setPosition(Vec3(0, 0, 1.5f));
        // The refresh button, a collider the gaze can rest on, left of the page.
        SceneObject& refresh = w->refreshButton->gameObject();
        refresh.transform().setPosition(Vec3(-0.8f, 0, 1.5f));
        refresh.transform().setLocalScale(Vec3(0.1f));
        refresh.addComponent<physics::BoxCollider>();
        clicks = w->refreshButton->onClick.subscribe([this] { ++refreshes; });
        frames();
    }
    float progress() const {
        return ui::EventSystem::current()->currentInputModule()->dwellProgress;
    }
    // The world point of a key of the on-screen keyboard.
    Vec3 keyPoint(const std::string& key) const {
        const webview::WebView& board = keyboard().webView();
        return board.transform().transformPoint(
            board.localFromSurfacePoint(web::testing::simKeyCentre(key)));
    }

    GazeDwell* dwell = nullptr;
    WindowController* w = nullptr;
    int refreshes = 0;
    Connection clicks;
};

// Resting on a control clicks it once when the dwell time has passed, while the reticle's ring
// fills; it clicks again only after the gaze has left it and come back for a whole dwell.
TEST_F(Dwell, AControlClicksOncePerDwellAndAgainOnlyAfterALookAway) {
    const Vec3 refresh = w->refreshButton->transform().position();
    lookAt(refresh);
    seconds(0.5f);
    EXPECT_NEAR(progress(), 0.5f, 0.03f);
    EXPECT_EQ(refreshes, 0);
    seconds(0.55f);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(progress(), 0);
    seconds(3);
    EXPECT_EQ(refreshes, 1);  // still resting: no repeat

    lookAt(Vec3(0, 0, 1.5f));  // the page is not a control: nothing fills
    seconds(0.3f);
    EXPECT_EQ(progress(), 0);
    lookAt(refresh);
    seconds(0.9f);
    EXPECT_EQ(refreshes, 1);
    seconds(0.15f);
    EXPECT_EQ(refreshes, 2);
}

// Keys of the on-screen keyboard are clicked by looking at them, one key per dwell; moving on
// to the next key types it after its own dwell.
TEST_F(Dwell, KeysTypeOnePerDwell) {
    std::vector<std::string> typed;
    const Connection keys =
        keyboard().keyTyped.subscribe([&](const std::string& k) { typed.push_back(k); });
    lookAt(keyPoint("h"));
    seconds(2.5f);
    lookAt(keyPoint("i"));
    seconds(1.2f);
    EXPECT_EQ(typed, (std::vector<std::string>{"h", "i"}));
}

// A key pressed with the button while the gaze rests on it types once, when it is let go: the
// rest that goes on during the press and after it clicks nothing more, until a look away.
TEST_F(Dwell, APressedKeyTypesOnceHoweverLongTheGazeStays) {
    std::vector<std::string> typed;
    const Connection keys =
        keyboard().keyTyped.subscribe([&](const std::string& k) { typed.push_back(k); });
    lookAt(keyPoint("h"));
    frames(10);
    press(true);
    seconds(1.5f);  // a long press: nothing typed while it is held
    EXPECT_TRUE(typed.empty());
    press(false);
    seconds(2.5f);
    EXPECT_EQ(typed, std::vector<std::string>{"h"});

    lookAt(keyPoint("i"));
    seconds(1.2f);
    lookAt(keyPoint("h"));
    seconds(1.2f);
    EXPECT_EQ(typed, (std::vector<std::string>{"h", "i", "h"}));
}

// A setting outside 0.3 to 2 s is brought into that range and said so; a control switched
// off does not fill, and without the gaze module active nothing dwells.
TEST_F(Dwell, TheTimeIsKeptInRangeAndOnlyTheGazeDwellsOnLiveControls) {
    for (const auto& [given, kept] : {std::pair{0.05f, 0.3f}, std::pair{5.0f, 2.0f}}) {
        SceneObject& o = engine.createObject("Other");
        auto& other = o.addComponent<GazeDwell>();
        other.dwellTime = given;
        frames();
        EXPECT_FLOAT_EQ(other.dwellTime, kept);
        engine.destroy(o);
    }
    EXPECT_EQ(engine.log().countContaining("is outside 0.3 to 2 s"), 2u);

    w->refreshButton->interactable = false;  // switched off: nothing to click
    lookAt(w->refreshButton->transform().position());
    seconds(1.5f);
    EXPECT_EQ(progress(), 0);
    EXPECT_EQ(refreshes, 0);
    w->refreshButton->interactable = true;

    lookAt(Vec3(0, 0, 1.5f));
    frames();
    ui::EventSystem::current()->gameObject().getComponent<gaze::NvrGazeInputModule>()->setEnabled(
        false);
    lookAt(w->refreshButton->transform().position());
    seconds(2);
    EXPECT_EQ(refreshes, 0);
}

}  // namespace
}  // namespace hw::windows::test
