/*
 * Polls the engine's input once per frame in frameStep, which first flies the camera and then
 * handles the function keys and Escape. Camera flight keeps no angles between frames: they are
 * read back from the transform, changed and written again, so a pose set elsewhere is picked up.
 * Engine services and scene components are looked up at each use, so help and key actions follow
 * the scene loaded at that moment. Closing is only a flag, which the owner reads through
 * closeRequested().
 */
#include "apps/hoverweb/viewer_controls.h"

#include "apps/hoverweb/input_modules.h"
#include "gizmo/camera_control.h"
#include "gizmo/gizmo_script.h"
#include "materials/material_changer.h"
#include "placement/projectile_launcher.h"
#include "placement/toggle_camera_facing_direction.h"
#include "platform/ar/ar_tracker.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/key_code.h"
#include "platform/render/debug_lines.h"
#include "platform/render/gl/gl_renderer.h"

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
    // The stamp needs 15 characters and a terminator. It resolves to one second, so a second shot
    // within that second relies on the numbered suffix below.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string("hoverweb-") + stamp;
    std::filesystem::path file = folder / (base + ".png");
    for (int n = 2; std::filesystem::exists(file); ++n) {
        file = folder / (base + "-" + std::to_string(n) + ".png");
    }
    return file;
}

}  // namespace

ViewerControls::ViewerControls(Engine& engine) : engine_(engine) {}

std::string ViewerControls::help() const {
    const Camera* camera = arCamera();
    // The same test as in frameStep, so the text lists the flying keys only when fly() can act on
    // them.
    const bool orbit = camera && camera->getComponent<gizmo::cameraControl>();
    std::string text =
        "Viewer controls:\n"
        "  left mouse            touch (tap, drag), or click\n";
    if (orbit) {
        text +=
            "  middle mouse drag     orbit the camera round its target\n"
            "  Alt + middle drag     pan\n"
            "  mouse wheel           zoom\n";
    } else {
        text +=
            "  right mouse drag      turn the phone\n"
            "  right mouse + W A S D move forward, left, back, right (Shift: faster)\n"
            "  right mouse + Q E     move down, up\n";
    }
    text +=
        "  typing                hardware keyboard\n"
        "  F1 help   F2 touch/gaze input   F3 debug lines   F12 screenshot\n"
        "  Escape twice          close\n";
    // Key names come from the gizmo's own fields, so rebinding a key there changes the help too.
    if (const auto* g = engine_.findObjectOfType<gizmo::gizmoScript>()) {
        text +=
            "Gizmo:\n"
            "  click an object       select it (Left Control + click adds or removes)\n"
            "  drag a handle         move, turn or scale the selection\n"
            "  " +
            keyCodeName(g->moveCode) + " / " + keyCodeName(g->rotateCode) + " / " +
            keyCodeName(g->scaleCode) + "             move, rotate, scale handles" +
            (g->scales ? "" : " (scaling is off in this scene)") +
            "\n"
            "  " +
            keyCodeName(g->localControlCode) + "                     world or local axes\n" + "  " +
            keyCodeName(g->pivotCode) +
            "                     pivot: median point, each origin, active object\n"
            "  Escape, right click   cancel the drag\n"
            "  Left Control + drag   rotation in 15 degree steps, a move off the grid\n";
        if (g->historyEnabled) {
            text +=
                "  Left Control + Z      undo\n"
                "  Left Control + Y      redo (or Left Control + Shift + Z)\n";
        }
    }
    if (hasGazeModule()) {
        text += hasTouchModule() ? "Gaze (F2 switches between touch and gaze):\n" : "Gaze:\n";
        text +=
            "  the view's centre     is the pointer; turn with the right mouse\n"
            "  keep looking          a gaze control clicks itself (dwell)\n"
            "  left mouse            the headset's button, on what you look at\n";
    }
    if (engine_.findObjectOfType<materials::MaterialChanger>()) {
        text +=
            "Material menu:\n"
            "  point or look at it   the object's ring of swatches opens\n"
            "  rest on a swatch      preview it; click or keep looking to keep it\n"
            "  point away            the menu closes\n";
    }
    if (engine_.findObjectOfType<placement::ProjectileLauncher>() ||
        engine_.findObjectOfType<placement::ToggleCameraFacingDirection>()) {
        text +=
            "AR utilities:\n"
            "  tap the room          launch a ball and flip the camera's facing\n";
    }
    // Each section above ends in a line break, so exactly one is removed here; a new section must
    // end in one as well.
    text.pop_back();  // the last line's break
    return text;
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
    // An Escape while a mouse button is held belongs to the scene (it cancels a gizmo drag) and
    // starts no close: two quick Escapes to be sure of a cancel must not close the viewer.
    if (in.getKeyDown(KeyCode::Escape)) {
        if (in.getMouseButton(0) || in.getMouseButton(1) || in.getMouseButton(2)) {
            // Also forgets an earlier press. With Escape at 10.0 s, again during a drag at 10.3 s
            // and again at 10.6 s, the last counts as a first press and closes nothing.
            lastEscape_ = -1e9;
        } else {
            handleEscape();
        }
    }
}

Camera* ViewerControls::arCamera() const {
    if (const auto* tracker = engine_.findService<ar::ARTracker>()) {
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
    float yaw = std::atan2(forward.x, forward.z) * math::kRad2Deg;
    // Looking up gives a negative pitch: forward.y = 0.5 is -30 degrees. The clamp matters because
    // rounding can push a unit vector's y just past 1, where asin returns NaN.
    float pitch = -std::asin(math::clamp(forward.y, -1, 1)) * math::kRad2Deg;
    const Vec2 turn = in.mouseDelta() * turnSensitivity;
    // The rotation is written only when the pointer moved, so pressing the button alone does not
    // remove a roll or pull a steeper pitch back to the limit.
    if (turn != Vec2(0)) {
        yaw += turn.x;
        // At 0.2 degrees per pixel, a y movement of 10 takes pitch -88 to -90, held at -89. Short
        // of vertical, forward keeps a horizontal part, from which the next frame can still
        // recover the yaw.
        pitch = math::clamp(pitch - turn.y, -kMaxPitch, kMaxPitch);
        t.setRotation(math::euler(pitch, yaw, 0));
    }

    // Opposite keys held together cancel to 0.
    auto axis = [&](KeyCode negative, KeyCode positive) {
        return (in.getKey(positive) ? 1.0f : 0.0f) - (in.getKey(negative) ? 1.0f : 0.0f);
    };
    Vec3 move(axis(KeyCode::A, KeyCode::D), axis(KeyCode::Q, KeyCode::E),
              axis(KeyCode::S, KeyCode::W));
    // Normalizing a zero vector would divide by zero and put NaN into the position.
    if (move == Vec3(0)) return;
    // Keeps diagonals at the same speed: W with D gives about 0.71 along each axis, not 1.
    move = glm::normalize(move);
    const float rad = yaw * math::kDeg2Rad;
    // Built from the yaw alone, including this frame's turn, so looking down does not slow W or
    // steer it into the floor. At yaw 90, heading is +x and right is -z.
    const Vec3 heading(std::sin(rad), 0, std::cos(rad));
    const Vec3 right(std::cos(rad), 0, -std::sin(rad));
    const bool fast = in.getKey(KeyCode::LeftShift) || in.getKey(KeyCode::RightShift);
    // Unscaled time keeps the speed independent of the engine's time scale. With Shift, a frame of
    // 1/60 s moves 1.5 * 4 / 60 = 0.1 m.
    const float distance = moveSpeed * (fast ? kFastFactor : 1) * engine_.time().unscaledDeltaTime;
    t.setPosition(t.position() +
                  (right * move.x + Vec3(0, move.y, 0) + heading * move.z) * distance);
}

void ViewerControls::switchInputModule() {
    try {
        // The app:: qualifier is required: inside the class the plain name finds this member,
        // which takes no arguments.
        engine_.log().info(app::switchInputModule(engine_, std::nullopt));
    } catch (const InputModuleError& e) {
        engine_.log().info(e.what());
    }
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
    // A failed save ends up in the log instead of leaving frameStep as an exception.
    try {
        renderer->saveFramePng(file);
        engine_.log().info("Saved screenshot " + file.string());
    } catch (const std::exception& e) {
        engine_.log().error(std::string("Screenshot failed: ") + e.what());
    }
}

void ViewerControls::handleEscape() {
    const double now = engine_.time().unscaledTime;
    // Presses at 5.0 and 5.8 s close; at 5.0 and 6.5 s the second becomes a new first press. The
    // initial -1e9 keeps the very first press from matching.
    if (now - lastEscape_ <= kQuitInterval) {
        closeRequested_ = true;
        return;
    }
    lastEscape_ = now;
    engine_.log().info("Press Escape again to close the viewer");
}

}  // namespace hw::app
