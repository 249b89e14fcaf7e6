// The main road on the real AR browser scene, the simulated room and the sim web, driven only
// through the camera pose, touches and the hardware keyboard: launch, a plane is found, the
// preview shows, a tap places a window, an address typed into its field changes the page,
// the window is carried with the camera, closed, and the preview is back within 0.75 s.
#include "core/game_manager.h"
#include "gaze/register_module.h"
#include "placement/place_object_front_camera.h"
#include "placement/ui_manager.h"
#include "platform/ar/ar_tracker.h"
#include "platform/io/asset_store.h"
#include "platform/io/engine_with.h"
#include "platform/io/scene_file.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_service.h"
#include "platform/web/sim/sim_backend.h"
#include "platform/web/web_platform.h"
#include "platform/webview/web_view.h"
#include "windows/browser_fixture.h"
#include "windows/register_module.h"
#include "windows/window_controller.h"

#include <gtest/gtest.h>

#include <functional>

namespace hw::placement::test {
namespace {

constexpr float kDt = 1.0f / 30;

class MainRoadTest : public ::testing::Test {
protected:
    MainRoadTest() {
        engine.log().setConsole(false);
        engine.screen().setSize(1080, 2340);
        const auto root = io::AssetStore::of(engine).root();
        physics::PhysicsWorld::setUp(engine);
        ui::UiService::of(engine);
        web::installWebPlatform(engine,
                                std::make_unique<web::sim::SimBackend>(windows::test::testSite()));
        ar::installSimulatedTracker(engine, root / "environments/room.json");
        io::loadScene(engine, root / "scenes/ar_browser.json");
        camera = &engine.find("AR Session Origin/AR Camera")->transform();
        view = camera->gameObject().getComponent<Camera>();
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.step(kDt);
    }
    // Steps until `done`, at most `seconds`; the number of frames it took, or -1.
    int until(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i <= static_cast<int>(seconds / kDt); ++i) {
            if (done()) return i;
            frames();
        }
        return done() ? static_cast<int>(seconds / kDt) : -1;
    }
    void lookAt(const Vec3& eye, const Vec3& target) {
        camera->setPosition(eye);
        camera->setRotation(math::lookRotation(target - eye));
    }
    void tap(Vec2 at) {
        engine.input().queueTouch(0, TouchPhase::Began, at);
        frames();
        engine.input().queueTouch(0, TouchPhase::Ended, at);
        frames();
    }
    Vec2 onScreen(const Component& c) const {
        const Vec3 p = view->worldToScreenPoint(c.transform().position());
        EXPECT_GT(p.z, 0);
        EXPECT_TRUE(p.x >= 0 && p.x < 1080 && p.y >= 0 && p.y < 2340) << math::toString(p);
        return Vec2(p.x, p.y);
    }
    void key(KeyCode code) {
        engine.input().queueKey(code, true);
        frames();
        engine.input().queueKey(code, false);
        frames();
    }

    io::EngineWith<windows::registerModule, gaze::registerModule> engine;
    Transform* camera = nullptr;
    Camera* view = nullptr;
};

TEST_F(MainRoadTest, PlaceBrowseMoveCloseAndThePreviewComesBack) {
    const Vec2 centre(540, 1170);
    auto* place = PlaceObjectFrontCamera::Instance();
    auto* gm = core::GameManager::Instance();
    ASSERT_TRUE(place && gm);
    SceneObject& onboarding = *engine.find("Onboarding");
    const auto previewShown = [&] {
        return place->currentState == PlaceObjectFrontCamera::State::Preview;
    };

    // Looking at the floor until the tracker finds it.
    lookAt(Vec3(0, 1.4f, -0.5f), Vec3(0, 0, 1.5f));
    frames();
    EXPECT_FALSE(previewShown());
    tap(centre);
    EXPECT_TRUE(gm->windows.empty());
    ASSERT_GE(until(previewShown, 10), 0);
    EXPECT_EQ(engine.log().count("Device is supported AR."), 1u);
    EXPECT_FALSE(engine.findObjectsWithTag("Plane").empty());
    frames(20);
    EXPECT_FLOAT_EQ(engine.find("Move Device Prompt")->getComponent<ui::CanvasGroup>()->alpha, 0);
    EXPECT_FLOAT_EQ(engine.find("Tap To Place Prompt")->getComponent<ui::CanvasGroup>()->alpha, 1);

    // The floor straight ahead blocks; looking up across the room allows placement.
    EXPECT_FALSE(place->placementAllowed());
    lookAt(Vec3(0, 1.4f, -0.5f), Vec3(0, 1.4f, 1.5f));
    frames();
    ASSERT_TRUE(place->placementAllowed());
    tap(centre);
    ASSERT_EQ(gm->windows.size(), 1u);
    auto& window = dynamic_cast<windows::WindowController&>(*gm->windows[0]);
    EXPECT_FALSE(previewShown());
    EXPECT_TRUE(math::approxEqual(window.transform().position(), Vec3(0, 1.4f, 0.15f)));
    ASSERT_GE(until([&] { return window.isInitialized; }, 2), 0);
    EXPECT_FALSE(onboarding.activeSelf());

    // Step back to see the whole window, then type an address into its field.
    lookAt(Vec3(0, 1.4f, -2.6f), Vec3(0, 1.4f, 0.15f));
    frames();
    tap(onScreen(*window.urlField->transform().find("Clear")));
    EXPECT_EQ(window.urlField->text(), "");
    tap(onScreen(*window.urlField));
    ASSERT_TRUE(window.urlField->isFocused());
    engine.input().queueText(windows::test::kNews);
    frames();
    key(KeyCode::Return);
    ASSERT_GE(until([&] { return window.mainWebView->url() == windows::test::kNews; }, 2), 0);
    frames(2);
    EXPECT_EQ(window.urlField->text(), windows::test::kNews);

    // Carry it along: turning moves the window; the next touch leaves it there.
    tap(onScreen(*window.moveButton));
    const Vec3 before = window.transform().position();
    lookAt(Vec3(0, 1.4f, -2.6f), Vec3(1.5f, 1.4f, 0.15f));
    frames(3);
    const Vec3 carried = window.transform().position();
    EXPECT_GT(glm::distance(carried, before), 0.5f);
    tap(Vec2(30, 30));
    lookAt(Vec3(0, 1.4f, -2.6f), carried);
    frames(3);
    EXPECT_TRUE(math::approxEqual(window.transform().position(), carried));
    EXPECT_EQ(window.transform().parent(), nullptr);

    // Close it: the registry empties and the watcher shows the preview again within 0.75 s.
    tap(onScreen(*window.closeButton));
    frames();
    EXPECT_TRUE(gm->windows.empty());
    const int framesToPreview = until(previewShown, 0.75f);
    EXPECT_GE(framesToPreview, 0);
}

}  // namespace
}  // namespace hw::placement::test
