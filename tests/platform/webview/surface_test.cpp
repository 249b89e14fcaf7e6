// Pointer input through the pointer-event system: taps and drags on a web view's surface,
// placed and turned as a window places it (facing the camera).
#include "platform/engine/camera.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/physics_raycaster.h"
#include "platform/ui/touch_input_module.h"
#include "web_view_fixture.h"

namespace hw::webview::testing {
namespace {

class SurfaceTest : public WebFixture {
protected:
    SurfaceTest() {
        physics::PhysicsWorld::setUp(engine);
        SceneObject& cam = engine.createObject("Camera");
        cam.setTag("MainCamera");
        camera = &cam.addComponent<Camera>();
        cam.addComponent<ui::PhysicsRaycaster>();
        SceneObject& events = engine.createObject("EventSystem");
        events.addComponent<ui::EventSystem>();
        events.addComponent<ui::TouchInputModule>();
        view = &readyView();
        // As a window does it: 1 m ahead, turned to face the camera.
        view->transform().setPosition(Vec3(0, 0.33f, 1));
        view->transform().setRotation(math::angleAxis(180, Vec3(0, 1, 0)));
        load(*view, "https://a.test/");
    }

    Vec2 screenPointOf(Vec2 surfacePoint) {
        const Vec3 world =
            view->transform().transformPoint(view->localFromSurfacePoint(surfacePoint));
        const Vec3 screen = camera->worldToScreenPoint(world);
        return Vec2(screen.x, screen.y);
    }

    Camera* camera = nullptr;
    WebView* view = nullptr;
};

TEST_F(SurfaceTest, ATapClicksThePageWhereItLandsAsTheViewerSeesIt) {
    std::vector<ClickedEventArgs> clicks;
    const Connection connection =
        view->pageClicked.subscribe([&](const ClickedEventArgs& e) { clicks.push_back(e); });
    const Vec2 tap = screenPointOf(Vec2(0.25f, 0.75f));  // inside a's link, lower left
    EXPECT_LT(tap.x, engine.screen().width() / 2.0f);    // the page's left is the viewer's left
    EXPECT_LT(tap.y, engine.screen().height() / 2.0f);
    engine.input().queueTouch(0, TouchPhase::Began, tap);
    step();
    engine.input().queueTouch(0, TouchPhase::Ended, tap);
    step(2);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_NEAR(clicks[0].point.x, 0.25f, 1e-3f);
    EXPECT_NEAR(clicks[0].point.y, 0.75f, 1e-3f);
    settle(*view);
    EXPECT_EQ(view->url(), "https://b.test/");
}

TEST_F(SurfaceTest, AFingerDraggedUpTouchesThePageAndScrollsItDown) {
    load(*view, "https://c.test/");
    const Vec2 from = screenPointOf(Vec2(0.5f, 0.8f)), to = screenPointOf(Vec2(0.5f, 0.3f));
    engine.input().queueTouch(0, TouchPhase::Began, from);
    step();
    EXPECT_FALSE(view->isTouching());  // a tap, so far
    for (int i = 1; i <= 5; ++i) {
        engine.input().queueTouch(0, TouchPhase::Moved, from + (to - from) * (i / 5.0f));
        step();
        EXPECT_TRUE(view->isTouching());
    }
    engine.input().queueTouch(0, TouchPhase::Ended, to);
    step();
    EXPECT_FALSE(view->isTouching());
    // The touch starts where the finger went down, so the page follows the whole travel.
    EXPECT_NEAR(pageOf(*view).document()->scroll, 0.5f, 2e-3f);
}

TEST_F(SurfaceTest, AMouseDragScrollsWithoutTouchingThePage) {
    load(*view, "https://c.test/");
    const Vec2 from = screenPointOf(Vec2(0.5f, 0.8f)), to = screenPointOf(Vec2(0.5f, 0.3f));
    engine.input().queueMousePosition(from);
    step();
    engine.input().queueMouseButton(0, true);
    step();
    for (int i = 1; i <= 5; ++i) {
        engine.input().queueMousePosition(from + (to - from) * (i / 5.0f));
        step();
        EXPECT_FALSE(view->isTouching());
    }
    engine.input().queueMouseButton(0, false);
    step();
    // The first movement only starts the drag, once past the drag threshold.
    EXPECT_GT(pageOf(*view).document()->scroll, 0.3f);
    EXPECT_LE(pageOf(*view).document()->scroll, 0.5f + 1e-3f);
}

}  // namespace
}  // namespace hw::webview::testing
