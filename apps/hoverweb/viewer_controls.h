#pragma once
// ViewerControls: the desktop viewer's mouse and keyboard standing in for the phone (or the
// head), as an engine service in frame step 5 after the event system.
//
// Each frame, from the input of that frame:
//   - right button held: the pointer's movement turns the AR camera (yaw about the world's
//     up, pitch clamped short of straight up and down, no roll); W/S move it forward and
//     back along its heading, A/D sideways, Q/E down and up, at moveSpeed metres per second
//     (four times that with Shift); the text typed meanwhile is dropped, so flying does not
//     also type into a focused field or page;
//   - F1 logs the help, which lists the controls of the scene shown (the gizmo's keys and the
//     orbit camera, gaze, the material menu, the AR utilities' taps) beside the phone's; F2
//     switches the event system between its touch input module and its gaze input module; F3 turns
//     the renderer's debug lines on and off (and gives the engine its debug-line service, so code
//     draws them); F12 saves the last frame as a PNG file in the current folder; Escape twice
//     within kQuitInterval seconds asks to close.
// Left mouse is finger 0 (Input::setMouseDrivesTouch, which the viewer turns on), so taps
// and the UI work as on a phone; typed keys reach the scene's hardware keyboard as usual.
// It runs after the event system, so a touch lands on the picture that the user saw.
//
// The AR camera is the AR tracker's camera when there is a tracker, else the main camera,
// else the first enabled camera; without one only the keys work. A camera that carries its own
// orbit control (cameraControl) is left to it: the right button does not fly it.
//
// Ownership: the engine owns the service. Main thread only.

#include "platform/engine/service.h"

#include <filesystem>
#include <string>

namespace hw {
class Camera;
class Engine;
}  // namespace hw

namespace hw::app {

class ViewerControls final : public EngineService {
public:
    static constexpr float kMaxPitch = 89;        // degrees
    static constexpr double kQuitInterval = 1.0;  // seconds between the two Escape presses

    explicit ViewerControls(Engine& engine);

    ServiceOrder order() const override { return ServiceOrder::Other; }
    void frameStep() override;

    float moveSpeed = 1.5f;        // metres per second
    float turnSensitivity = 0.2f;  // degrees per pixel of pointer movement
    // Where F12 saves (the current folder by default).
    std::filesystem::path screenshotFolder = ".";

    bool closeRequested() const { return closeRequested_; }
    // The camera the controls move (see the top), or null.
    Camera* arCamera() const;

    // The help that F1 logs, one line per control, for the scene in the engine now.
    std::string help() const;

private:
    void fly(Camera& camera);
    void switchInputModule();
    void toggleDebugLines();
    void saveScreenshot();
    void handleEscape();

    Engine& engine_;
    double lastEscape_ = -1e9;
    bool closeRequested_ = false;
};

}  // namespace hw::app
