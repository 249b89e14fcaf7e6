/*
 * Accumulates mouse movement into two limited angles and rebuilds the object's local rotation from
 * them. start() records the base rotation, and update() combines it with the current angles, so
 * the result depends on the totals and not on the previous frame's rotation. awake() destroys the
 * component before that path can be of use in a scene.
 */
#include "gaze/mouse_look.h"

#include "gaze/register_module.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/io/reflection.h"
#include "platform/physics/rigidbody.h"

namespace hw::gaze {

namespace {
using L = MouseLook;
}  // namespace

void registerMouseLook(io::Registry& registry) {
    io::registerEnum<RotationAxes>(registry, "RotationAxes",
                                   {{"MouseXAndY", RotationAxes::MouseXAndY},
                                    {"MouseX", RotationAxes::MouseX},
                                    {"MouseY", RotationAxes::MouseY}});
    io::registerComponent<L>(registry, "MouseLook")
        .field("axes", &L::axes)
        .field("sensitivityX", &L::sensitivityX)
        .field("sensitivityY", &L::sensitivityY)
        .field("minimumX", &L::minimumX)
        .field("maximumX", &L::maximumX)
        .field("minimumY", &L::minimumY)
        .field("maximumY", &L::maximumY)
        .field("rotationX", &L::rotationX)
        .field("rotationY", &L::rotationY)
        .field("originalRotation", &L::originalRotation);
    io::registerComponent<EditorMouseLook>(registry, "EditorMouseLook");
}

// Only one turn is taken off or added: 370 becomes 10, while 750 becomes 390 and is then cut to
// max. With the default X limits of -360 and 360, turning past 360 therefore wraps round instead
// of stopping.
float MouseLook::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return math::clamp(angle, min, max);
}

void MouseLook::awake() {
    engine().destroy(*this);
}

void MouseLook::start() {
    // Keeps physics from turning the body, which would compete with the rotation written in
    // update().
    if (physics::Rigidbody* body = getComponent<physics::Rigidbody>())
        body->setFreezeRotation(true);
    originalRotation = transform().localRotation();
}

void MouseLook::update() {
    const Input& input = engine().input();
    Quat turn = math::identity();
    if (axes != RotationAxes::MouseY) {
        rotationX =
            ClampAngle(rotationX + input.getAxis("Mouse X") * sensitivityX, minimumX, maximumX);
        turn = math::angleAxis(rotationX, Vec3(0, 1, 0));
    }
    if (axes == RotationAxes::MouseXAndY) {
        rotationY =
            ClampAngle(rotationY + input.getAxis("Mouse Y") * sensitivityY, minimumY, maximumY);
        // Multiplying on the right tilts about the already turned sideways axis, so looking up or
        // down stays level at every heading.
        turn = turn * math::angleAxis(rotationY, Vec3(-1, 0, 0));
    } else if (axes == RotationAxes::MouseY) {
        rotationY =
            ClampAngle(rotationY + input.getAxis("Mouse Y") * sensitivityY, minimumY, maximumY);
        // A negative angle about +X is the same rotation as the positive angle about -X used
        // above, so positive rotationY tilts the same way in both modes.
        turn = math::angleAxis(-rotationY, Vec3(1, 0, 0));
    }
    transform().setLocalRotation(originalRotation * turn);
}

}  // namespace hw::gaze
