#pragma once
// An engine for the AR session utilities: the simulated tracker on a device whose face
// tracking and eye tracking the test chooses, a session origin with its AR camera (camera
// manager on it) and an enabled session on an object of its own. Frames are 1/30 s.

#include "placement/register_module.h"
#include "platform/ar/ar_camera_manager.h"
#include "platform/ar/ar_session.h"
#include "platform/ar/ar_session_origin.h"
#include "platform/ar/ar_tracker.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/ui/button.h"
#include "platform/ui/button_click.h"
#include "platform/ui/event_data.h"
#include "platform/ui/execute_events.h"

#include <gtest/gtest.h>

namespace hw::placement::test {

inline ar::Environment deviceEnvironment(bool faceTracking = true, bool eyeTracking = false) {
    ar::Environment env;
    env.device.availabilityCheckFrames = 1;
    env.device.initializingFrames = 1;
    env.device.faceTracking = faceTracking;
    env.device.eyeTracking = eyeTracking;
    return env;
}

class SessionUtilitiesTest : public ::testing::Test {
protected:
    explicit SessionUtilitiesTest(ar::Environment environment = deviceEnvironment()) {
        engine.log().setConsole(false);
        engine.screen().setSize(800, 600);
        tracker = &ar::installSimulatedTracker(engine, std::move(environment));
        rig = &engine.createObject("AR Session Origin");
        origin = &rig->addComponent<ar::ARSessionOrigin>();
        SceneObject& cam = engine.createObject("AR Camera", &rig->transform());
        cam.setTag("MainCamera");
        camera = &cam.addComponent<Camera>();
        cameraManager = &cam.addComponent<ar::ARCameraManager>();
        origin->camera = Ref<Camera>(camera);
        session = &engine.createObject("AR Session").addComponent<ar::ARSession>();
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.step(1.0f / 30);
    }
    // Steps until the device tracks (with whichever session runs it).
    void track() {
        for (int i = 0; i < 30 && tracker->state() != ar::ARSessionState::SessionTracking; ++i) {
            frames();
        }
        ASSERT_EQ(tracker->state(), ar::ARSessionState::SessionTracking);
    }
    // A button that clicks through its click component, as the pointer-event system does.
    ui::Button& makeButton(const std::string& name) {
        SceneObject& object = engine.createObject(name);
        object.addComponent<ui::ButtonClick>();
        return object.addComponent<ui::Button>();
    }
    void click(ui::Button& button) {
        ui::PointerEventData event;
        ui::execute(&button.gameObject(), event, ui::EventKind::PointerClick);
    }
    void touch(TouchPhase phase, Vec2 at = Vec2(400, 300)) {
        engine.input().queueTouch(0, phase, at);
        frames();
    }

    io::EngineWith<placement::registerModule> engine;
    ar::ARTracker* tracker = nullptr;
    SceneObject* rig = nullptr;
    ar::ARSessionOrigin* origin = nullptr;
    Camera* camera = nullptr;
    ar::ARCameraManager* cameraManager = nullptr;
    ar::ARSession* session = nullptr;
};

}  // namespace hw::placement::test
