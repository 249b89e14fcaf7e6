/*
 * Keeps an open or closed flag and forwards it to an animator that start() looks up once; the flag
 * here, not the animator, is the source of the state.
 */
#include "gaze/demo_play_animation.h"

#include "gaze/register_module.h"
#include "platform/animation/animator.h"
#include "platform/engine/scene_object.h"
#include "platform/io/reflection.h"
#include "platform/ui/scene_operation.h"

namespace hw::gaze {

namespace {
using D = DemoPlayAnimation;
}  // namespace

void registerDemoPlayAnimation(io::Registry& registry) {
    io::registerComponent<D>(registry, "DemoPlayAnimation")
        .field("myAnim", &D::myAnim)
        .field("doorOpen", &D::doorOpen);
    ui::registerOperation<D>(registry, "DemoPlayAnimation", "OpenCloseDoor", &D::OpenCloseDoor);
}

void DemoPlayAnimation::start() {
    myAnim = getComponent<animation::Animator>();
}

// The flag flips even when there is no animator. Starting from false, the first call sends true
// and the second sends false.
void DemoPlayAnimation::OpenCloseDoor() {
    doorOpen = !doorOpen;
    if (animation::Animator* animator = myAnim.get()) animator->setBool(kDoorOpen, doorOpen);
}

}  // namespace hw::gaze
