/*
 * Applies a push to a rigid body that start() looks up once, along the direction the main camera
 * faces at the moment of the call.
 */
#include "gaze/demo_move_rigidbody.h"

#include "gaze/register_module.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/scene_operation.h"

namespace hw::gaze {

namespace {
using D = DemoMoveRigidbody;
}  // namespace

void registerDemoMoveRigidbody(io::Registry& registry) {
    io::registerComponent<D>(registry, "DemoMoveRigidbody").field("myRB", &D::myRB);
    ui::registerOperation<D>(registry, "DemoMoveRigidbody", "PushBall", &D::PushBall);
}

void DemoMoveRigidbody::start() {
    myRB = getComponent<physics::Rigidbody>();
}

// Without a body or a main camera the call does nothing. The force follows the full forward
// vector, so looking down pushes the body down as well as away.
void DemoMoveRigidbody::PushBall() {
    physics::Rigidbody* body = myRB.get();
    const Camera* head = Camera::main();
    if (body && head) body->addForce(head->transform().forward() * kPushForce);
}

}  // namespace hw::gaze
