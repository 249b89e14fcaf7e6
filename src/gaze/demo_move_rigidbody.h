#pragma once
// DemoMoveRigidbody: PushBall() pushes the rigid body on this object away from the viewer, a
// force of 1000 along the main camera's forward direction (the engine's default force mode).
// The scene binds PushBall to a click (for instance a dwell-clicked object's click entry).
// Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace hw::physics {
class Rigidbody;
}

namespace hw::gaze {

class DemoMoveRigidbody : public Behaviour {
public:
    static constexpr float kPushForce = 1000;

    Ref<physics::Rigidbody> myRB;

    void PushBall();

    void start() override;
};

}  // namespace hw::gaze
