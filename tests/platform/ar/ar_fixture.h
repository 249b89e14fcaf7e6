#pragma once
// An engine with the simulated tracker and an AR rig: a session origin with its AR camera
// (tagged "MainCamera", camera manager on it), a plane manager and a raycast manager on the
// origin, and a session object that starts disabled.

#include "platform/ar/ar_camera_manager.h"
#include "platform/ar/ar_plane_manager.h"
#include "platform/ar/ar_raycast_manager.h"
#include "platform/ar/ar_session.h"
#include "platform/ar/ar_session_origin.h"
#include "platform/ar/ar_tracker.h"
#include "platform/ar/register_module.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace hw::ar::testing {

// A session that has never been enabled, as scenes hold it until the availability check.
inline ARSession& addDisabledSession(Engine& engine) {
    SceneObject& object = engine.createObject("AR Session");
    object.setActive(false);
    auto& session = object.addComponent<ARSession>();
    session.setEnabled(false);
    object.setActive(true);
    return session;
}

inline std::filesystem::path dataFile(const std::string& name) {
    return std::filesystem::path(HW_AR_TEST_DATA) / name;
}

// One device: an engine with the tracker on `environment` and the rig; usable on its own where
// a test needs two devices (two runs).
struct ARRig {
    explicit ARRig(const std::filesystem::path& environment = dataFile("two_planes.json")) {
        engine.log().setConsole(false);
        tracker = &installSimulatedTracker(engine, environment);
        SceneObject& rig = engine.createObject("AR Session Origin");
        origin = &rig.addComponent<ARSessionOrigin>();
        SceneObject& cam = engine.createObject("AR Camera", &rig.transform());
        cam.setTag("MainCamera");
        camera = &cam.addComponent<Camera>();
        cameraManager = &cam.addComponent<ARCameraManager>();
        origin->camera = Ref<Camera>(camera);
        planeManager = &rig.addComponent<ARPlaneManager>();
        raycaster = &rig.addComponent<ARRaycastManager>();
        session = &addDisabledSession(engine);
        lookAt(Vec3(0, 1.4f, 0), Vec3(0, 0, 2));
    }

    void step(int frames = 1, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i) engine.step(dt);
    }
    // Steps until `done` or `maxFrames` frames have passed; returns whether it became true.
    template <class Pred>
    bool stepUntil(Pred done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !done(); ++i) step();
        return done();
    }
    void startTracking() {
        session->setEnabled(true);
        ASSERT_TRUE(stepUntil([&] { return session->state() == ARSessionState::SessionTracking; }));
    }
    void lookAt(const Vec3& eye, const Vec3& target) {
        camera->transform().setPosition(eye);
        camera->transform().setRotation(math::lookRotation(target - eye));
    }
    Vec2 screenCentre() { return Vec2(engine.screen().width() / 2, engine.screen().height() / 2); }

    io::EngineWith<ar::registerModule> engine;
    ARTracker* tracker = nullptr;
    ARSessionOrigin* origin = nullptr;
    Camera* camera = nullptr;
    ARCameraManager* cameraManager = nullptr;
    ARPlaneManager* planeManager = nullptr;
    ARRaycastManager* raycaster = nullptr;
    ARSession* session = nullptr;
};

class ARFixture : public ::testing::Test, public ARRig {
protected:
    using ARRig::ARRig;
};

}  // namespace hw::ar::testing
