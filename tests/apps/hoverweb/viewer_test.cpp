// The desktop viewer without a window: its controls driven by queued input, and the files it
// refuses before it opens one.
#include "apps/hoverweb/viewer.h"
#include "apps/hoverweb/all_modules.h"
#include "apps/hoverweb/viewer_controls.h"
#include "gizmo/camera_control.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/scene_file.h"
#include "platform/ui/base_input_module.h"
#include "platform/ui/event_system.h"
#include "platform/ui/touch_input_module.h"
#include "platform/webview/hardware_keyboard_listener.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace hw::app {
namespace {

// Drives the viewer's controls without a window: a test queues input on the engine, steps a frame,
// and then reads the camera, the log or the ViewerControls service. The fixture holds one engine
// with a tagged camera and the controls, while the help and window-size tests load bundled scenes
// into a fresh engine for each case. The last tests go through runViewer with real files and check
// its exit code, 2 for a file it refuses and 3 when there is no display.
constexpr float kDt = 0.1f;

// Stands in for the gaze input module: any input module that is not the touch one.
class FakeGazeModule final : public ui::BaseInputModule {
public:
    // Empty, because the tests look only at which module is current and enabled.
    void process() override {}
};

class ViewerControlsTest : public ::testing::Test {
protected:
    ViewerControlsTest() {
        // Silences the console only; messages are still recorded, and several tests count them.
        engine.log().setConsole(false);
        auto& object = engine.createObject("AR Camera");
        object.setTag("MainCamera");
        camera = &object.addComponent<Camera>();
        controls = &engine.addService<ViewerControls>(engine);
    }

    void frame(float dt = kDt) { engine.step(dt); }
    // Queues the press and the release together, then runs two frames. Each call therefore takes
    // 0.2 s of engine time, which matters in the Escape tests, where the time between presses
    // decides the outcome.
    void press(KeyCode key) {
        engine.input().queueKey(key, true);
        engine.input().queueKey(key, false);
        frame();
        frame();
    }
    // Button 1 is the right one; the drag test further down uses button 0.
    void rightButton(bool down) { engine.input().queueMouseButton(1, down); }
    Transform& pose() { return camera->transform(); }

    app::ProgramEngine engine;
    // Both pointers refer to objects made through the engine above, so they must not be deleted
    // here or used after it is gone.
    Camera* camera = nullptr;
    ViewerControls* controls = nullptr;
};

TEST_F(ViewerControlsTest, RightDragTurnsWithoutRollAndStopsShortOfStraightUp) {
    // Gives the pointer a known starting place, so that later moves have a fixed length.
    engine.input().queueMousePosition({100, 100});
    frame();
    engine.input().queueMousePosition({150, 150});  // no button: the pointer only hovers
    frame();
    EXPECT_TRUE(math::approxEqual(pose().rotation(), math::identity()));

    // The button goes down in the same frame as the move from (150, 150) to (200, 100), and the
    // whole move counts. A smaller y is further down, as y grows upwards here.
    rightButton(true);
    engine.input().queueMousePosition({200, 100});  // 50 px right, 50 px down
    frame();
    // Turning is proportional to pixels: 50 px right gives a yaw of this many degrees, and 50 px
    // down gives the same pitch, where a positive pitch looks down.
    const float step = 50 * controls->turnSensitivity;
    EXPECT_TRUE(math::approxEqual(pose().rotation(), math::euler(step, step, 0)));
    // The camera's right vector has no vertical part while there is no roll. The same check is
    // repeated at the pitch limit.
    EXPECT_NEAR(pose().right().y, 0, 1e-5);

    engine.input().queueMousePosition({200, 100000});  // far up
    frame();
    // The arcsine of the forward vector's height is the angle above the horizon. A move of 99900
    // px must stop at kMaxPitch, because a view straight up has no heading left to follow.
    EXPECT_NEAR(std::asin(pose().forward().y) * math::kRad2Deg, ViewerControls::kMaxPitch, 1e-3);
    EXPECT_NEAR(pose().right().y, 0, 1e-5);
}

struct MoveCase {
    std::vector<KeyCode> keys;
    bool rightHeld;
    Vec3 direction;  // camera yawed to +x and tilted down: W walks along +x, level
    // A multiple of moveSpeed. It has no effect in the row whose direction is zero.
    float speedFactor;
};

// Uses WithParamInterface because ViewerControlsTest already derives from ::testing::Test;
// TestWithParam would bring in that base a second time.
class ViewerMoveTest : public ViewerControlsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ViewerMoveTest, MovesAlongTheHeadingWhileTheRightButtonIsHeld) {
    const MoveCase& c = GetParam();
    pose().setPosition({1, 1.4f, 2});
    // The tilt of 30 degrees is what tests level flight: a camera moved along its own view
    // direction would sink while W is held.
    pose().setRotation(math::euler(30, 90, 0));
    if (c.rightHeld) rightButton(true);
    // The keys are never released, so they count as held for the whole half-second frame.
    for (KeyCode k : c.keys) engine.input().queueKey(k, true);
    frame(0.5f);
    // Start plus direction times speed times time. With Left Shift that is 4 * 0.5, or twice
    // moveSpeed.
    const Vec3 expected =
        Vec3(1, 1.4f, 2) + c.direction * (controls->moveSpeed * c.speedFactor * 0.5f);
    EXPECT_NEAR(glm::distance(pose().position(), expected), 0, 1e-4)
        << math::toString(pose().position());
}

// At a yaw of 90 degrees forward is +x and right is -z, which is why D goes towards -z. E and Q
// follow the world's vertical in spite of the tilt. For W with E, two parts of 0.7071 make a
// direction of length 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, ViewerMoveTest,
    ::testing::Values(
        MoveCase{{KeyCode::W}, true, {1, 0, 0}, 1}, MoveCase{{KeyCode::S}, true, {-1, 0, 0}, 1},
        MoveCase{{KeyCode::D}, true, {0, 0, -1}, 1}, MoveCase{{KeyCode::A}, true, {0, 0, 1}, 1},
        MoveCase{{KeyCode::E}, true, {0, 1, 0}, 1}, MoveCase{{KeyCode::Q}, true, {0, -1, 0}, 1},
        MoveCase{{KeyCode::W, KeyCode::LeftShift}, true, {1, 0, 0}, 4},
        // Two keys at once are no faster than one.
        MoveCase{{KeyCode::W, KeyCode::E}, true, {0.70710678f, 0.70710678f, 0}, 1},
        // Without the right button the keys are typing, not flying.
        MoveCase{{KeyCode::W}, false, {0, 0, 0}, 1}));

TEST_F(ViewerControlsTest, ACameraWithItsOwnOrbitControlIsNotFlown) {
    camera->gameObject().addComponent<gizmo::cameraControl>();
    pose().setPosition({0, 2, -10});
    rightButton(true);
    engine.input().queueKey(KeyCode::W, true);
    // Sets the starting point, so that the next position is a drag of 200 px with the button held.
    engine.input().queueMousePosition(Vec2(100, 100));
    frame();
    engine.input().queueMousePosition(Vec2(300, 100));
    frame();
    // Compared exactly, since the controls must not touch the position at all. The rotation is not
    // checked.
    EXPECT_EQ(pose().position(), Vec3(0, 2, -10));
}

TEST_F(ViewerControlsTest, TextTypedWhileFlyingDoesNotReachTheKeyboard) {
    auto& keyboard = webview::HardwareKeyboardListener::instantiate(engine);
    std::string typed;
    // The callback writes to typed by reference. typed is declared first, so it outlives the
    // connection.
    const Connection connection =
        keyboard.keyTyped.subscribe([&](const std::string& key) { typed += key; });
    // The same key arrives twice, as a key event and as text. While the right button is held the
    // text must be dropped, or the result would be "whi".
    rightButton(true);
    engine.input().queueKey(KeyCode::W, true);
    engine.input().queueText("w");
    frame();
    rightButton(false);
    engine.input().queueKey(KeyCode::W, false);
    engine.input().queueText("hi");
    frame();
    frame();
    EXPECT_EQ(typed, "hi");
}

TEST_F(ViewerControlsTest, F2SwitchesBetweenTouchAndGazeModules) {
    auto& object = engine.createObject("EventSystem");
    auto& system = object.addComponent<ui::EventSystem>();
    auto& touch = object.addComponent<ui::TouchInputModule>();
    auto& gaze = object.addComponent<FakeGazeModule>();
    // Starts disabled so that touch is the current module before the first F2.
    gaze.setEnabled(false);
    frame();
    ASSERT_EQ(system.currentInputModule(), &touch);

    press(KeyCode::F2);
    EXPECT_EQ(system.currentInputModule(), &gaze);
    EXPECT_FALSE(touch.enabled());
    press(KeyCode::F2);
    EXPECT_EQ(system.currentInputModule(), &touch);
    EXPECT_FALSE(gaze.enabled());
    // Two presses give one message for each direction. A press spans two frames, so switching once
    // per frame would raise these counts.
    EXPECT_EQ(engine.log().countContaining("Input: gaze"), 1u);
    EXPECT_EQ(engine.log().countContaining("Input: touch"), 1u);
}

TEST_F(ViewerControlsTest, F2WithoutAGazeModuleSaysSoOnce) {
    auto& object = engine.createObject("EventSystem");
    auto& system = object.addComponent<ui::EventSystem>();
    auto& touch = object.addComponent<ui::TouchInputModule>();
    frame();
    press(KeyCode::F2);
    EXPECT_EQ(engine.log().count("The scene has no gaze input module"), 1u);
    // Touch must stay on: with no other module to take over, turning it off would leave the scene
    // without input.
    EXPECT_EQ(system.currentInputModule(), &touch);
    EXPECT_TRUE(touch.enabled());
}

// F1 lists the controls of the scene shown: each bundled demo's own beside the phone's, and
// none of another scene's.
TEST(ViewerHelpTest, F1ListsTheControlsOfTheSceneShown) {
    struct Case {
        const char* scene;
        std::vector<std::string> shown;
        std::vector<std::string> notShown;
    };
    // Lines are matched as exact substrings, spaces included, so a change to the column padding in
    // the help breaks the undo entry. Both gaze_demo.json and ar_browser.json list gaze controls,
    // but only the second may mention F2.
    const Case cases[] = {
        {"gizmo_demo.json",
         {"Gizmo:", "W / E / R", "Left Control + Z      undo", "middle mouse drag"},
         {"turn the phone", "Material menu:", "Gaze"}},
        {"gaze_demo.json", {"Gaze:", "keep looking"}, {"Gizmo:", "F2 switches"}},
        {"materials_demo.json", {"Material menu:", "rest on a swatch"}, {"Gizmo:"}},
        {"ar_utilities_demo.json", {"AR utilities:", "turn the phone"}, {"Gizmo:", "Gaze"}},
        {"ar_browser.json", {"Gaze (F2 switches between touch and gaze):"}, {"Gizmo:"}},
    };
    for (const Case& c : cases) {
        // A new engine for each scene keeps the log count at 1 and the help free of the previous
        // scene's controls.
        app::ProgramEngine engine;
        engine.log().setConsole(false);
        io::loadScene(engine,
                      std::filesystem::path(HOVERWEB_SOURCE_DIR) / "assets/scenes" / c.scene);
        auto& controls = engine.addService<ViewerControls>(engine);
        engine.step(kDt);
        engine.input().queueKey(KeyCode::F1, true);
        engine.step(kDt);
        ASSERT_EQ(engine.log().countContaining("Viewer controls:"), 1u) << c.scene;
        // The log shows that F1 printed something; the wording is checked on the text that help()
        // returns.
        const std::string help = controls.help();
        for (const std::string& line : c.shown) {
            EXPECT_NE(help.find(line), std::string::npos) << c.scene << ": " << line;
        }
        for (const std::string& line : c.notShown) {
            EXPECT_EQ(help.find(line), std::string::npos) << c.scene << ": " << line;
        }
    }
}

// A scene alone opens on a phone's portrait screen when it is an AR scene, and in a landscape
// window otherwise (the gizmo demo in a portrait window was cropped); a scenario's screen wins.
TEST(ViewerWindowSizeTest, ARScenesOpenInPortraitOthersInLandscape) {
    struct Case {
        const char* scene;
        std::optional<Vec2i> scenarioScreen;
        Vec2i window;
    };
    // A scenario's screen is shrunk to fit 1600 x 900 but not enlarged. 2340 x 1080 is scaled by
    // 1600 / 2340, so its height becomes 738.46 and is cut to 738, while 1170 x 540 already fits
    // and stays as it is.
    const Case cases[] = {
        {"gizmo_demo.json", std::nullopt, {1600, 900}},
        {"gaze_demo.json", std::nullopt, {1600, 900}},
        {"materials_demo.json", std::nullopt, {1600, 900}},
        {"ar_browser.json", std::nullopt, {415, 900}},
        {"ar_utilities_demo.json", std::nullopt, {415, 900}},
        {"gizmo_demo.json", Vec2i(1170, 540), {1170, 540}},
        {"ar_browser.json", Vec2i(2340, 1080), {1600, 738}},
    };
    for (const Case& c : cases) {
        app::ProgramEngine engine;
        engine.log().setConsole(false);
        io::loadScene(engine,
                      std::filesystem::path(HOVERWEB_SOURCE_DIR) / "assets/scenes" / c.scene);
        const Vec2i window = viewerWindowSize(engine, c.scenarioScreen);
        EXPECT_EQ(window.x, c.window.x) << c.scene;
        EXPECT_EQ(window.y, c.window.y) << c.scene;
    }
}

TEST_F(ViewerControlsTest, EscapeTwiceInQuickSuccessionAsksToClose) {
    press(KeyCode::Escape);
    EXPECT_FALSE(controls->closeRequested());
    for (int i = 0; i < 15; ++i) frame();  // 1.5 s: too late to count as the second
    press(KeyCode::Escape);
    EXPECT_FALSE(controls->closeRequested());
    // Both presses so far counted as first ones, and each printed the hint.
    EXPECT_EQ(engine.log().count("Press Escape again to close the viewer"), 2u);
    // Comes 0.2 s after the previous press, soon enough to be the second.
    press(KeyCode::Escape);
    EXPECT_TRUE(controls->closeRequested());
}

// An Escape while a button is held cancels a drag in the scene; a second one right after the
// release is a first press again, not a close.
TEST_F(ViewerControlsTest, EscapeDuringADragDoesNotCountTowardsClosing) {
    engine.input().queueMouseButton(0, true);
    frame();
    press(KeyCode::Escape);
    engine.input().queueMouseButton(0, false);
    frame();
    // Only 0.3 s after the Escape during the drag, so it would close the viewer if that one had
    // counted.
    press(KeyCode::Escape);
    EXPECT_FALSE(controls->closeRequested());
    press(KeyCode::Escape);
    EXPECT_TRUE(controls->closeRequested());
}

// --- files the viewer refuses before it opens a window ---

class ViewerFileTest : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& name, const std::string& text) {
        const std::filesystem::path file = folder / name;
        // Needed before the write, as std::ofstream does not create folders. The temporary stream
        // closes at the end of its statement, so the file is complete when its path is returned.
        std::filesystem::create_directories(folder);
        std::ofstream(file) << text;
        return file;
    }
    ViewResult view(const std::filesystem::path& file) {
        ViewOptions options;
        options.file = file;
        options.frames = 1;
        // A profile of the test's own, never the user's (tests run side by side).
        options.profile =
            folder / ("profile-" +
                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        return runViewer(options);
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "hoverweb-viewer-test";
};

TEST_F(ViewerFileTest, BadFilesExitTwoNamingTheFileAndThePlace) {
    struct Case {
        std::string name, text, expected;
    };
    // Scenes and scenarios go through the same call: the last row is reported by its place inside
    // a scene, and bad_fps.json by its scenario member.
    const Case cases[] = {
        {"not_json.json", "{ nope", "not_json.json"},
        {"no_scene.json", R"({"fps": 30})", "scene"},
        {"bad_fps.json", R"({"scene": "s.json", "fps": "fast"})", "fps"},
        {"bad_scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "objects[0].components[0]"},
    };
    for (const Case& c : cases) {
        const ViewResult r = view(write(c.name, c.text));
        EXPECT_EQ(r.exitCode, 2) << c.name << ": " << r.message;
        EXPECT_NE(r.message.find(c.expected), std::string::npos) << c.name << ": " << r.message;
    }
    // This file is never written, so reading it fails, with the same exit code as bad content.
    const ViewResult missing = view(folder / "missing.json");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.message.find("missing.json"), std::string::npos) << missing.message;
}

TEST_F(ViewerFileTest, WithoutADisplayTheWindowFailsWithAReason) {
    const char* display = std::getenv("DISPLAY");
    // Copied before unsetenv, which may leave the pointer from getenv invalid. The optional keeps
    // an unset variable apart from an empty one.
    const std::optional<std::string> saved =
        display ? std::optional(std::string(display)) : std::nullopt;
    ::unsetenv("DISPLAY");
    // Removed as well, since either variable could lead to a display.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::optional<std::string> savedWayland =
        wayland ? std::optional(std::string(wayland)) : std::nullopt;
    ::unsetenv("WAYLAND_DISPLAY");
    // The scene is empty but valid, so loading succeeds and the failure comes from the window: 3,
    // not 2.
    const ViewResult r = view(write("scene.json", R"({"name": "Tiny", "objects": []})"));
    // The environment belongs to the whole process, so it is put back before the checks. A
    // variable that was unset stays unset.
    if (saved) ::setenv("DISPLAY", saved->c_str(), 1);
    if (savedWayland) ::setenv("WAYLAND_DISPLAY", savedWayland->c_str(), 1);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.message.find("display"), std::string::npos) << r.message;
}

}  // namespace
}  // namespace hw::app
