#pragma once
// DemoPlayAnimation: OpenCloseDoor() toggles `doorOpen` and hands it to the animator on this
// object as the bool parameter "DoorOpen" (the door's controller opens and closes on it).
// The scene binds OpenCloseDoor to a click. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace hw::animation {
class Animator;
}

namespace hw::gaze {

class DemoPlayAnimation : public Behaviour {
public:
    static constexpr const char* kDoorOpen = "DoorOpen";

    Ref<animation::Animator> myAnim;
    bool doorOpen = false;

    void OpenCloseDoor();

    void start() override;
};

}  // namespace hw::gaze
