#pragma once
// ARSessionOrigin: where session space sits in the scene, and which camera is the AR camera.
//
// Detected planes follow this object's transform into the world, and their objects are made
// under trackablesParent(). While enabled it is the tracker's origin (the last one enabled
// wins). Main thread.

#include "platform/engine/component.h"

namespace hw {
class Camera;
class Transform;
}  // namespace hw

namespace hw::ar {

class ARSessionOrigin final : public Behaviour {
public:
    // The AR camera (scene field "camera"); its object's pose is the device's pose.
    Ref<Camera> camera;

    // A child "Trackables" made on first use, under which plane objects are placed.
    Transform& trackablesParent();

    void onEnable() override;
    void onDisable() override;

private:
    Ref<SceneObject> trackables_;
};

}  // namespace hw::ar
