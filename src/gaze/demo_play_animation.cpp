/*
 * Keeps a door state that flips on each OpenCloseDoor call and passes the new value to the
 * animator looked up in start().
 */
#include "gaze/demo_play_animation.h"

#include "platform/animation/animator.h"
#include "platform/engine/scene_object.h"
#include "platform/io/reflection.h"
#include "platform/ui/scene_operation.h"

namespace hw::gaze {

namespace {
using D = DemoPlayAnimation;
const auto registration = io::registerComponent<D>("DemoPlayAnimation")
                              .field("myAnim", &D::myAnim)
                              .field("doorOpen", &D::doorOpen);
const auto door = ui::registerOperation<D>("DemoPlayAnimation", "OpenCloseDoor", &D::OpenCloseDoor);
}  // namespace

void DemoPlayAnimation::start() {
    myAnim = getComponent<animation::Animator>();
}

void DemoPlayAnimation::OpenCloseDoor() {
    // The flip comes before the animator check, so doorOpen changes even when there is no animator
    // to receive it.
    doorOpen = !doorOpen;
    if (animation::Animator* animator = myAnim.get()) animator->setBool(kDoorOpen, doorOpen);
}

}  // namespace hw::gaze
