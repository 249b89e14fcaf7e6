#pragma once
// MouseLook: a look controller that turns its object with the "Mouse X" and "Mouse Y" axes
// (accumulated angles clamped to their limits, applied to the rotation taken at start-up).
// It removes itself when it wakes, so in a scene it never turns anything; a head-mounted
// viewer turns the camera itself. ClampAngle is the angle helper it uses.
//
// EditorMouseLook: an empty component that scenes may carry.
//
// Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hw::gaze {

enum class RotationAxes : std::int32_t { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

class MouseLook : public Behaviour {
public:
    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15;
    float sensitivityY = 15;
    float minimumX = -360;
    float maximumX = 360;
    float minimumY = -60;
    float maximumY = 60;
    float rotationX = 0;
    float rotationY = 0;
    Quat originalRotation = math::identity();

    // Brings an angle below -360 or above 360 back by one turn, then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void awake() override;
    void start() override;
    void update() override;
};

class EditorMouseLook : public Behaviour {};

}  // namespace hw::gaze
