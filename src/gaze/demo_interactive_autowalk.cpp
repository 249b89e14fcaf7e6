/*
 * Turns the gaze state and one button into walking. start() looks up the gaze module and the
 * controller, then each update() settles moveForward and, if it is set, hands a velocity to the
 * controller. AllowMovement writes the same flags from outside.
 */
#include "gaze/demo_interactive_autowalk.h"

#include "gaze/nvr_gaze_input_module.h"
#include "gaze/register_module.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/scene_operation.h"

namespace hw::gaze {

namespace {
using A = DemoInteractiveAutowalk;
}  // namespace

void registerDemoInteractiveAutowalk(io::Registry& registry) {
    io::registerComponent<A>(registry, "DemoInteractiveAutowalk")
        .field("moveSpeed", &A::moveSpeed)
        .field("allowMovement", &A::allowMovement)
        .field("myCC", &A::myCC)
        .field("moveForward", &A::moveForward)
        .field("gazeInputModule", &A::gazeInputModule);
    ui::registerOperation<A>(registry, "DemoInteractiveAutowalk", "AllowMovement",
                             &A::AllowMovement);
}

void DemoInteractiveAutowalk::start() {
    gazeInputModule = engine().findObjectOfType<NvrGazeInputModule>();
    myCC = getComponent<physics::CharacterController>();
}

void DemoInteractiveAutowalk::update() {
    const NvrGazeInputModule* module = gazeInputModule.get();
    if (!module) return;
    // Tested before the button is read, so a Fire1 press made while gazing at an interactive
    // object does not toggle anything; walking needs a new press afterwards.
    if (module->interactiveObjectWithinDistance || !allowMovement) {
        moveForward = false;
        return;
    }
    if (engine().input().getButtonDown("Fire1")) moveForward = !moveForward;
    const Camera* head = Camera::main();
    physics::CharacterController* controller = myCC.get();
    // The toggle has already taken effect, so a missing camera or controller skips this frame's
    // movement but keeps the walking state.
    if (!moveForward || !head || !controller) return;
    const Vec3 velocity = head->transform().forward() * moveSpeed;
    if (math::isFinite(velocity)) {
        controller->simpleMove(velocity);
    }
}

}  // namespace hw::gaze
