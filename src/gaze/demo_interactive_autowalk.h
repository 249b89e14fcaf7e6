#pragma once
// DemoInteractiveAutowalk: lets the player walk where the main camera looks. "Fire1" toggles
// walking while the gaze rests on no interactive object within reach; gazing at one (the gaze
// input module's interactiveObjectWithinDistance) stops the walk, and it does not resume by
// itself. The walk moves the character controller on this object at moveSpeed along the
// camera's forward direction (the controller drops the vertical part and applies gravity).
// Without a gaze input module in the scene or a controller on the object it does nothing.
//
// Main thread only; the update runs once per frame.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace hw::physics {
class CharacterController;
}

namespace hw::gaze {

class NvrGazeInputModule;

class DemoInteractiveAutowalk : public Behaviour {
public:
    float moveSpeed = 3;  // metres per second
    bool allowMovement = true;
    Ref<physics::CharacterController> myCC;
    bool moveForward = false;
    Ref<NvrGazeInputModule> gazeInputModule;

    void AllowMovement(bool status) {
        allowMovement = status;
        moveForward = false;
    }

    void start() override;
    void update() override;
};

}  // namespace hw::gaze
