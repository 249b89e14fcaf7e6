/*
 * Polls the frame's input once per engine step and turns it into camera flight and viewer
 * commands. Flight comes first and depends on the right button being held; the function keys and
 * Escape are then tested independently, so several can act in one frame. Most state lives in the
 * engine, its renderer and its event system; what is kept here is the Escape timing and a close
 * flag, which the viewer's loop polls between steps.
 */
#include "apps/hoverweb/viewer_controls.h"

#include "gizmo/camera_control.h"
#include "platform/ar/ar_tracker.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/render/debug_lines.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/touch_input_module.h"

#include <cmath>
#include <ctime>

namespace hw::app {

namespace {

constexpr float kFastFactor = 4;  // with Shift held

// "hoverweb-20250102-030405.png", with "-2", "-3", ... when that file exists already.
std::filesystem::path freeScreenshotPath(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string("hoverweb-") + stamp;
    std::filesystem::path file = folder / (base + ".png");
    // The stamp resolves to one second, so two shots within the same second clash and the later
    // one takes the "-2" name.
    for (int n = 2; std::filesystem::exists(file); ++n) {
        file = folder / (base + "-" + std::to_string(n) + ".png");
    }
    return file;
}

}  // namespace

ViewerControls::ViewerControls(Engine& engine) : engine_(engine) {}

const char* ViewerControls::help() {
    return "Viewer controls:\n"
           "  left mouse            touch (tap, drag)\n"
           "  right mouse drag      turn the phone\n"
           "  right mouse + W A S D move forward, left, back, right (Shift: faster)\n"
           "  right mouse + Q E     move down, up\n"
           "  typing                hardware keyboard\n"
           "  F1 help   F2 touch/gaze input   F3 debug lines   F12 screenshot\n"
           "  Escape twice          close";
}

void ViewerControls::frameStep() {
    const Input& in = engine_.input();
    // A camera with a control of its own (the gizmo scenes' orbit camera) keeps its keys.
    Camera* camera = arCamera();
    if (camera && !camera->getComponent<gizmo::cameraControl>()) fly(*camera);
    if (in.getKeyDown(KeyCode::F1)) engine_.log().info(help());
    if (in.getKeyDown(KeyCode::F2)) switchInputModule();
    if (in.getKeyDown(KeyCode::F3)) toggleDebugLines();
    if (in.getKeyDown(KeyCode::F12)) saveScreenshot();
    if (in.getKeyDown(KeyCode::Escape)) handleEscape();
}

Camera* ViewerControls::arCamera() const {
    if (const auto* tracker = engine_.findService<ar::ARTracker>()) {
        // A tracker without a camera falls through to the main camera instead of ending the
        // search.
        if (Camera* c = tracker->arCamera()) return c;
    }
    if (Camera* c = Camera::main()) return c;
    return engine_.cameras().empty() ? nullptr : engine_.cameras().front();
}

void ViewerControls::fly(Camera& camera) {
    Input& in = engine_.input();
    if (!in.getMouseButton(1)) return;
    in.clearInputString();

    Transform& t = camera.transform();
    const Vec3 forward = t.forward();
    // Yaw and pitch are read back from the camera each frame, not stored, so a pose set elsewhere
    // is continued without a jump. A forward of (1, 0, 0) gives yaw 90.
    float yaw = std::atan2(forward.x, forward.z) * math::kRad2Deg;
    // Rounding can push forward.y just past 1, where asin yields NaN; the clamp prevents that.
    // Looking up is negative pitch: forward.y 0.5 gives -30.
    float pitch = -std::asin(math::clamp(forward.y, -1, 1)) * math::kRad2Deg;
    const Vec2 turn = in.mouseDelta() * turnSensitivity;
    if (turn != Vec2(0)) {
        yaw += turn.x;
        // Stopping short of vertical keeps a horizontal part in forward, without which the next
        // frame's atan2 could not recover the yaw. At the default sensitivity, 100 pixels turn 20
        // degrees.
        pitch = math::clamp(pitch - turn.y, -kMaxPitch, kMaxPitch);
        t.setRotation(math::euler(pitch, yaw, 0));
    }

    // Opposite keys held together cancel to 0.
    auto axis = [&](KeyCode negative, KeyCode positive) {
        return (in.getKey(positive) ? 1.0f : 0.0f) - (in.getKey(negative) ? 1.0f : 0.0f);
    };
    Vec3 move(axis(KeyCode::A, KeyCode::D), axis(KeyCode::Q, KeyCode::E),
              axis(KeyCode::S, KeyCode::W));
    // Normalizing a zero vector would put NaN into the position.
    if (move == Vec3(0)) return;
    // Diagonals go no faster than straight moves: W with D turns (1, 0, 1) into about (0.71, 0,
    // 0.71).
    move = glm::normalize(move);
    // The directions come from yaw alone, this frame's turn included, so W stays level even when
    // the camera looks down. Yaw 0 gives heading (0, 0, 1) and right (1, 0, 0).
    const float rad = yaw * math::kDeg2Rad;
    const Vec3 heading(std::sin(rad), 0, std::cos(rad));
    const Vec3 right(std::cos(rad), 0, -std::sin(rad));
    const bool fast = in.getKey(KeyCode::LeftShift) || in.getKey(KeyCode::RightShift);
    // Unscaled time keeps flight working while the scene's time is slowed or paused. With Shift
    // the default speed is 6 metres per second, about 0.1 metres in a 1/60 second frame.
    const float distance = moveSpeed * (fast ? kFastFactor : 1) * engine_.time().unscaledDeltaTime;
    t.setPosition(t.position() +
                  (right * move.x + Vec3(0, move.y, 0) + heading * move.z) * distance);
}

void ViewerControls::switchInputModule() {
    ui::EventSystem* system = ui::EventSystem::current();
    if (!system) {
        engine_.log().info("The scene has no event system: no input module to switch");
        return;
    }
    ui::BaseInputModule* touch = nullptr;
    ui::BaseInputModule* gaze = nullptr;
    for (ui::BaseInputModule* m : system->gameObject().getComponents<ui::BaseInputModule>()) {
        // The reference picks which pointer to fill, and the first module of each kind is kept.
        // Any module that is not a TouchInputModule counts as gaze.
        ui::BaseInputModule*& slot = dynamic_cast<ui::TouchInputModule*>(m) ? touch : gaze;
        if (!slot) slot = m;
    }
    if (!gaze) {
        engine_.log().info("The scene has no gaze input module");
        return;
    }
    // If neither module is current, this is true and the switch goes to gaze.
    const bool toGaze = system->currentInputModule() != gaze;
    if (!toGaze && !touch) {
        engine_.log().info("The scene has no touch input module");
        return;
    }
    ui::BaseInputModule* on = toGaze ? gaze : touch;
    ui::BaseInputModule* off = toGaze ? touch : gaze;
    // The old module is disabled before the new one is enabled, so the two are not both enabled in
    // between. A scene without a touch module can still switch to gaze, hence the null test.
    if (off) off->setEnabled(false);
    on->setEnabled(true);
    engine_.log().info(std::string("Input: ") + (toGaze ? "gaze" : "touch") + " (" +
                       on->typeName() + ")");
}

void ViewerControls::toggleDebugLines() {
    gl::GlRenderer* renderer = engine_.findService<gl::GlRenderer>();
    if (!renderer) return;
    renderer->drawDebugLines = !renderer->drawDebugLines;
    // Code draws debug lines only into an engine that keeps them.
    if (renderer->drawDebugLines) render::DebugLines::setUp(engine_);
    engine_.log().info(renderer->drawDebugLines ? "Debug lines on" : "Debug lines off");
}

void ViewerControls::saveScreenshot() {
    gl::GlRenderer* renderer = engine_.findService<gl::GlRenderer>();
    if (!renderer) return;
    const std::filesystem::path file = freeScreenshotPath(screenshotFolder);
    // A failed save is logged here, so it does not end the viewer's run.
    try {
        renderer->saveFramePng(file);
        engine_.log().info("Saved screenshot " + file.string());
    } catch (const std::exception& e) {
        engine_.log().error(std::string("Screenshot failed: ") + e.what());
    }
}

// The first press arms a timer that the field's far negative start keeps from counting as a second
// press. Presses at 5.0 and 5.8 seconds close; at 5.0 and 6.5 the second press arms again, and
// another by 7.5 closes.
void ViewerControls::handleEscape() {
    const double now = engine_.time().unscaledTime;
    if (now - lastEscape_ <= kQuitInterval) {
        closeRequested_ = true;
        return;
    }
    lastEscape_ = now;
    engine_.log().info("Press Escape again to close the viewer");
}

}  // namespace hw::app
