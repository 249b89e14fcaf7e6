#pragma once
// A simulated room for tests around the AR camera at the origin: a floor 1.4 m below it,
// tracked 0.1 s after the session starts tracking, and a small table top 0.8 m below it and
// 3 m ahead, tracked at 1 s. The session runs (one frame for the availability check, one to
// start); plane objects are copies of the AR plane template; the raycaster becomes the
// application manager's.

#include "core/game_manager.h"
#include "platform/ar/ar_camera_manager.h"
#include "platform/ar/ar_plane_manager.h"
#include "platform/ar/ar_raycast_manager.h"
#include "platform/ar/ar_session.h"
#include "platform/ar/ar_tracker.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/scene_file.h"

namespace hw::placement::test {

// The placement tests drive the simulated tracker throughout.
using namespace hw::ar;

struct TestRoom {
    ARTracker* tracker = nullptr;
    ARSession* session = nullptr;
    ARCameraManager* cameraManager = nullptr;
    ARPlaneManager* planeManager = nullptr;
    ARRaycastManager* raycaster = nullptr;
};

inline Environment testEnvironment() {
    Environment env;
    env.device.availabilityCheckFrames = 1;
    env.device.initializingFrames = 1;
    PlaneSpec floor;
    floor.name = "Floor";
    floor.pose.position = Vec3(0, -1.4f, 0);
    floor.boundary = {{-3, -3}, {3, -3}, {3, 3}, {-3, 3}};
    floor.detectAt = 0.1f;
    PlaneSpec table;
    table.name = "Table";
    table.pose.position = Vec3(0, -0.8f, 3);
    table.boundary = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    table.detectAt = 1.0f;
    env.planes = {floor, table};
    return env;
}

inline TestRoom installTestRoom(Engine& engine, core::GameManager& gm, Camera& camera,
                                Environment environment = testEnvironment()) {
    TestRoom room;
    room.tracker = &installSimulatedTracker(engine, std::move(environment));
    room.cameraManager = &camera.gameObject().addComponent<ARCameraManager>();
    SceneObject& trackables = engine.createObject("AR Trackables");
    room.planeManager = &trackables.addComponent<ARPlaneManager>();
    room.planeManager->planePrefab =
        Ref<SceneObject>(&io::loadTemplate(engine, "templates/ar_plane.json"));
    room.raycaster = &trackables.addComponent<ARRaycastManager>();
    gm.ARRaycaster = Ref<ARRaycastManager>(room.raycaster);
    room.session = &engine.createObject("AR Session").addComponent<ARSession>();
    return room;
}

}  // namespace hw::placement::test
