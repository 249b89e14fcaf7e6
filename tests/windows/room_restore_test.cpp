// Windows kept between runs on the real AR browser scene, the simulated study and the sim
// web: a layout saved for another room opens in front of the user when the room is not
// found, start fresh drops it, a window comes back with its scale, look and follow mode,
// quitting while still looking keeps everything, and nothing is re-anchored while tracking
// is limited.
#include "core/game_manager.h"
#include "gaze/register_module.h"
#include "placement/ui_manager.h"
#include "platform/ar/ar_tracker.h"
#include "platform/engine/engine.h"
#include "platform/io/asset_store.h"
#include "platform/io/engine_with.h"
#include "platform/io/scene_file.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "platform/ui/button_click.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_service.h"
#include "platform/web/sim/sim_backend.h"
#include "platform/web/web_platform.h"
#include "platform/webview/web_view.h"
#include "windows/browser_fixture.h"
#include "windows/layout_store.h"
#include "windows/register_module.h"
#include "windows/window_controller.h"
#include "windows/window_layout_keeper.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

namespace hw::windows::test {
namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 30;

const fs::path kRooms = fs::path(HOVERWEB_SOURCE_DIR) / "tests/windows/scenarios/rooms";

// Rotation, scale, look and follow mode stay at the record's defaults. The first half of the
// anchor id is fixed, so windows in one layout need different `anchor` numbers to be told apart.
WindowRecord anchoredAt(const Vec3& position, std::string url, std::uint64_t anchor) {
    WindowRecord record;
    record.anchor = ar::TrackableId{0xA7C4, anchor};
    record.pose.position = position;
    record.url = std::move(url);
    return record;
}

class RoomRestoreTest : public ::testing::Test {
protected:
    // The process id keeps test programs that run at the same time out of each other's folder.
    // Tests in one process share the name, so the folder is cleared here as well as in the
    // destructor, and each test starts without a saved layout.
    explicit RoomRestoreTest()
        : folder_(fs::temp_directory_path() / ("hoverweb-restore-" + std::to_string(::getpid()))) {
        fs::remove_all(folder_);
        engine.log().setConsole(false);
        engine.screen().setSize(540, 1170);
    }
    ~RoomRestoreTest() override { fs::remove_all(folder_); }

    // Starts the browser in the study with `kept` as the saved layout.
    void launch(const WindowLayout& kept, const fs::path& room = kRooms / "study.json") {
        {
            // The layout goes through a real file: this engine saves, flushes and is gone before
            // the store under test is installed on the same folder. The local `store` hides the
            // member of that name, which is set only by the second install below.
            Engine earlier;  // what a previous run left in the profile
            earlier.log().setConsole(false);
            LayoutStore& store = LayoutStore::install(earlier, folder_);
            store.save(kept);
            store.flush();
        }
        const auto assets = io::AssetStore::of(engine).root();
        physics::PhysicsWorld::setUp(engine);
        ui::UiService::of(engine);
        web::installWebPlatform(engine, std::make_unique<web::sim::SimBackend>(testSite()));
        tracker = &ar::installSimulatedTracker(engine, room);
        store = &LayoutStore::install(engine, folder_);
        io::loadScene(engine, assets / "scenes/ar_browser.json");
        // The camera and the keeper come with the scene, so they can be looked up only after
        // loadScene, and lookAt needs `camera` set first.
        camera = &engine.find("AR Session Origin/AR Camera")->transform();
        lookAt(Vec3(0, 1.4f, 0), Vec3(0, 1.4f, 2));
        keeper = engine.findObjectOfType<WindowLayoutKeeper>();
        // Set before the first step, as launch itself steps no frame. The waits in the tests are
        // chosen around these 2 seconds: shorter ones show that something other than the timeout
        // acted, longer ones let it run out.
        keeper->findTimeout = 2;
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.step(kDt);
    }
    // Waits in simulated time, not wall time: 4 seconds are about 120 frames of 1/30 s. The
    // condition is checked before each frame, so one that already holds costs no step, and once
    // more at the end, so a change made by the last frame still counts.
    bool until(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i <= static_cast<int>(seconds / kDt) && !done(); ++i) frames();
        return done();
    }
    void lookAt(const Vec3& eye, const Vec3& target) {
        camera->setPosition(eye);
        camera->setRotation(math::lookRotation(target - eye));
    }
    // Keeps the manager's order, which the tests use to tell the first window from the second, and
    // skips entries that are not a WindowController. The list is built anew on each call, so it
    // goes stale once windows open or close.
    std::vector<WindowController*> windows() const {
        std::vector<WindowController*> out;
        for (const auto& w : core::GameManager::Instance()->windows) {
            if (auto* c = dynamic_cast<WindowController*>(w.get())) out.push_back(c);
        }
        return out;
    }
    // An object that does not exist and one that is hidden both give false, so a path is proven
    // right only by a test that expects it to be active.
    bool active(const std::string& path) const {
        const SceneObject* o = engine.find(path);
        return o && o->activeInHierarchy();
    }
    // Flushes before loading, so the result is what the next run would read and not just what the
    // keeper holds in memory.
    WindowLayout saved() {
        keeper->SaveLayout();
        store->flush();
        return store->load();
    }

    io::EngineWith<windows::registerModule, gaze::registerModule> engine;
    // These four stay null until launch has run, so each test calls it before lookAt, saved or any
    // direct use.
    ar::ARTracker* tracker = nullptr;
    LayoutStore* store = nullptr;
    WindowLayoutKeeper* keeper = nullptr;
    Transform* camera = nullptr;

private:
    fs::path folder_;
};

TEST_F(RoomRestoreTest, AnotherRoomsWindowsOpenInFrontOfTheUserInTheirOrder) {
    WindowLayout kept;
    // The simulated room is the study, so a layout from the kitchen cannot be recognised and only
    // the timeout ends the search.
    kept.room = "kitchen";
    kept.windows = {anchoredAt(Vec3(3, 1, 3), kNews, 1), anchoredAt(Vec3(-3, 1, 3), kMore, 2)};
    launch(kept);
    // Half a second, well inside the 2 second timeout: the search must still be on, with its own
    // prompt in place of the onboarding one.
    frames(15);
    EXPECT_TRUE(keeper->finding);
    EXPECT_TRUE(active("Finding Prompt"));
    EXPECT_FALSE(active("Move Device Prompt"));
    EXPECT_TRUE(windows().empty());

    ASSERT_TRUE(until([&] { return windows().size() == 2; }, 4));
    EXPECT_FALSE(active("Finding Prompt"));
    EXPECT_FALSE(tracker->relocalizing());
    frames(10);
    const std::vector<WindowController*> open = windows();
    // Side by side 0.65 m ahead, the first on the left, each with its page.
    for (WindowController* w : open) {
        EXPECT_NEAR(w->transform().position().z, 0.65f, 1e-3f);
        EXPECT_NEAR(w->transform().position().y, 1.4f, 1e-3f);
    }
    // The camera looks along +z from x = 0, so left is negative x. The kept positions were the
    // other way round, x = 3 for the first and -3 for the second, which shows that the order comes
    // from the list and not from the old places.
    EXPECT_LT(open[0]->transform().position().x, -0.1f);
    EXPECT_GT(open[1]->transform().position().x, 0.1f);
    EXPECT_EQ(open[0]->mainWebView->url(), kNews);
    EXPECT_EQ(open[1]->mainWebView->url(), kMore);
    // Kept again, now anchored in this room.
    const WindowLayout again = saved();
    EXPECT_EQ(again.room, "study");
    ASSERT_EQ(again.windows.size(), 2u);
    EXPECT_EQ(again.windows[0].url, kNews);
    EXPECT_NEAR(again.windows[0].pose.position.z, 0.65f, 1e-3f);
}

TEST_F(RoomRestoreTest, StartFreshDropsTheKeptWindowsAndTheOnboardingGoesOn) {
    WindowLayout kept;
    kept.room = "kitchen";
    kept.windows = {anchoredAt(Vec3(0, 1.4f, 1), kNews, 1)};
    launch(kept);
    frames(15);
    ASSERT_TRUE(keeper->finding);
    keeper->startFreshButton->buttonClick->press();
    frames();
    EXPECT_FALSE(keeper->finding);
    EXPECT_FALSE(active("Finding Prompt"));
    EXPECT_TRUE(active("Move Device Prompt"));
    EXPECT_TRUE(tracker->anchors().empty());
    // Three seconds, past the 2 second timeout: a search that was still running would have opened
    // the window by now.
    frames(90);
    EXPECT_TRUE(windows().empty());
    EXPECT_TRUE(saved().windows.empty());
}

TEST_F(RoomRestoreTest, AWindowComesBackWithItsScaleLookAndFollowMode) {
    WindowLayout kept;
    kept.room = "study";
    WindowRecord anchored = anchoredAt(Vec3(0.2f, 1.3f, 1.2f), kNews, 1);
    anchored.scale = 1.5f;
    anchored.look = {0.6f, 0.2f, 0.7f, 0.4f, 0.9f};
    WindowRecord following;
    following.following = true;
    // For a following window the pose is relative to the camera, not to the room: 0.2 m below and
    // 0.9 m ahead.
    following.pose.position = Vec3(0, -0.2f, 0.9f);
    following.url = kMore;
    kept.windows = {anchored, following};
    // Looking at the window wall, which the study's relocalisation needs to see.
    launch(kept);
    // Must come after launch, which points the camera along +z itself.
    lookAt(Vec3(0, 1.4f, 0), Vec3(3.55f, 1.3f, 0));
    ASSERT_TRUE(until([&] { return windows().size() == 2; }, 4));
    frames(10);
    WindowController* room = nullptr;
    WindowController* follower = nullptr;
    // Sorted by follow mode and not by position in the list. If both windows had the same mode,
    // one pointer would stay null and the next line would stop the test.
    for (WindowController* w : windows()) (w->following() ? follower : room) = w;
    ASSERT_TRUE(room && follower);
    EXPECT_LT(glm::distance(room->transform().position(), Vec3(0.2f, 1.3f, 1.2f)), 1e-3f);
    EXPECT_NEAR(room->transform().lossyScale().x, 1.5f, 1e-4f);
    EXPECT_EQ(room->look(), anchored.look);
    EXPECT_NEAR(room->opacitySlider->value(), 0.6f, 1e-6f);
    // The follower hangs where it hung from the camera, and moves with it.
    EXPECT_LT(glm::distance(camera->inverseTransformPoint(follower->transform().position()),
                            Vec3(0, -0.2f, 0.9f)),
              1e-3f);
    lookAt(Vec3(1, 1.4f, 0), Vec3(1, 1.4f, 2));
    frames();
    // The camera is now at (1, 1.4, 0) and still faces +z, so the offset (0, -0.2, 0.9) lands at
    // (1, 1.2, 0.9).
    EXPECT_LT(glm::distance(follower->transform().position(), Vec3(1, 1.2f, 0.9f)), 1e-3f);
    EXPECT_TRUE(saved().windows[1].following);
}

TEST_F(RoomRestoreTest, QuittingWhileLookingKeepsTheWindowsNotFound) {
    WindowLayout kept;
    kept.room = "study";
    kept.windows = {anchoredAt(Vec3(0.2f, 1.3f, 1.2f), kNews, 1)};
    launch(kept);
    lookAt(Vec3(0, 1.4f, 0), Vec3(0, 3, 0.5f));  // the ceiling: nothing to recognise
    frames(20);
    ASSERT_TRUE(keeper->finding);
    engine.quit();
    // Read straight from the store: saved() would call SaveLayout itself and hide what quitting
    // left behind.
    const WindowLayout left = store->load();
    ASSERT_EQ(left.windows.size(), 1u);
    EXPECT_EQ(left.windows[0].url, kNews);
    EXPECT_LT(glm::distance(left.windows[0].pose.position, Vec3(0.2f, 1.3f, 1.2f)), 1e-5f);
}

TEST_F(RoomRestoreTest, ASessionResetWhileLookingOpensTheWindowsInFront) {
    WindowLayout kept;
    kept.room = "study";
    kept.windows = {anchoredAt(Vec3(0.2f, 1.3f, 1.2f), kNews, 1)};
    launch(kept);
    lookAt(Vec3(0, 1.4f, 0), Vec3(0, 3, 0.5f));  // the ceiling: nothing to recognise
    frames(20);
    ASSERT_TRUE(keeper->finding);
    tracker->resetSession();  // the AR utilities' reset button
    // The 20 frames before the reset and this 1 second limit make about 1.7 seconds, still under
    // the 2 second timeout, so it is the reset that opens the window.
    ASSERT_TRUE(until([&] { return windows().size() == 1; }, 1));
    EXPECT_EQ(windows()[0]->initialUrl, kNews);
    // In front of the camera, which looks up.
    const Vec3 offset = windows()[0]->transform().position() - camera->position();
    // The offset is measured along the view direction, because with the camera tilted up the world
    // z no longer gives the distance ahead.
    EXPECT_NEAR(glm::dot(offset, camera->forward()), 0.65f, 1e-3f);
}

TEST_F(RoomRestoreTest, WithoutARTheWindowsOpenInFrontAtOnce) {
    WindowLayout kept;
    kept.room = "study";
    kept.windows = {anchoredAt(Vec3(0.2f, 1.3f, 1.2f), kNews, 1)};
    launch(kept, kRooms / "no_ar.json");
    // Half a second is far below the 2 second timeout, so passing means that no search was waited
    // for.
    ASSERT_TRUE(until([&] { return windows().size() == 1; }, 0.5f));
    EXPECT_FALSE(keeper->finding);
    EXPECT_FALSE(active("Finding Prompt"));
    EXPECT_NEAR(windows()[0]->transform().position().z, 0.65f, 1e-3f);
}

TEST_F(RoomRestoreTest, AWindowMovedWhileTrackingIsLimitedKeepsItsAnchorUntilTrackingIsBack) {
    WindowLayout kept;
    kept.room = "study";
    kept.windows = {anchoredAt(Vec3(0.2f, 1.3f, 1.2f), kNews, 1)};
    launch(kept, kRooms / "study_shaky.json");
    lookAt(Vec3(0, 1.4f, 0), Vec3(3.55f, 1.3f, 0));
    ASSERT_TRUE(until([&] { return windows().size() == 1; }, 3));
    // The room's scripted trouble: moving too fast from 3.5 s of tracking on.
    ASSERT_TRUE(until([&] { return tracker->trackingState() == ar::TrackingState::Limited; }, 5));
    frames(5);
    Transform& window = windows()[0]->transform();
    EXPECT_LT(glm::distance(window.position(), Vec3(0.2f, 1.3f, 1.2f)), 1e-4f);  // stayed put
    window.setPosition(Vec3(0.5f, 1.3f, 1.2f));
    // The window itself now stands at x = 0.5, but the saved record must still hold the anchored
    // place at x = 0.2.
    EXPECT_LT(glm::distance(saved().windows[0].pose.position, Vec3(0.2f, 1.3f, 1.2f)), 1e-4f);
    ASSERT_TRUE(until([&] { return tracker->trackingState() == ar::TrackingState::Tracking; }, 3));
    // No frame is stepped after the one that brought tracking back, so the move must be in the
    // very next save.
    EXPECT_LT(glm::distance(saved().windows[0].pose.position, Vec3(0.5f, 1.3f, 1.2f)), 1e-4f);
}

}  // namespace
}  // namespace hw::windows::test
