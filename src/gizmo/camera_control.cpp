#include "gizmo/camera_control.h"

#include "gizmo/register_module.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"

namespace hw::gizmo {

namespace {

constexpr int kMiddleButton = 2;
}  // namespace

void registerCameraControl(io::Registry& registry) {
    io::registerComponent<cameraControl>(registry, "cameraControl")
        .field("sensitivity", &cameraControl::sensitivity)
        .field("target", &cameraControl::target)
        .field("allowGoUnderGround", &cameraControl::allowGoUnderGround);
}

void cameraControl::update() {
    Transform& t = transform();
    const Input& input = engine().input();
    const Vec2 pointer = input.mousePosition();
    // The press itself travels nothing: the first held frame starts where the button went down.
    if (input.getMouseButtonDown(kMiddleButton)) mos_ = pointer;

    // Zoom, orbit and slide go by the wheel's notches and the pointer's pixels, never by
    // the frame's length: the same gesture turns the camera as far at 30 fps as at 60. The
    // rates are those of a 60 fps frame, so `sensitivity` keeps its meaning.
    const float s = input.mouseScrollDelta().y;
    if (s != 0 && glm::distance(t.position(), target) > kMinDistance) {
        t.setPosition(math::moveTowards(t.position(), target, sensitivity * kStepTime * s));
    }
    const float distance = glm::distance(t.position(), target);
    if (distance < kMinDistance) {
        t.setPosition(math::moveTowards(t.position(), target, distance - kPushBackDistance));
    }

    if (input.getMouseButton(kMiddleButton)) {
        if (input.getKey(KeyCode::LeftAlt)) {
            Vec3 v(pointer - mos_, 0);
            if (const Camera* camera = Camera::main()) {
                v = camera->screenToViewportPoint(Vec3(pointer, 0)) -
                    camera->screenToViewportPoint(Vec3(mos_, 0));
            }
            const Vec3 k = target - t.position();
            t.translate(Vec3(v.x * sensitivity * -1.5f, v.y * sensitivity * -1.5f, 0));
            target = t.position() + k;
        } else {
            if (pointer.x > mos_.x) {
                t.rotateAround(target, Vec3(0, 1, 0),
                               kStepTime * 2 * sensitivity * (pointer.x - mos_.x));
            }
            if (pointer.x < mos_.x) {
                t.rotateAround(target, Vec3(0, 1, 0),
                               kStepTime * (-2 * sensitivity) * (mos_.x - pointer.x));
            }
            if (pointer.y > mos_.y && t.position().y > kFloor) {
                t.setPosition(t.position() -
                              Vec3(0, sensitivity / 6, 0) * (pointer.y - mos_.y) * kStepTime);
            }
            if (pointer.y < mos_.y) {
                t.setPosition(t.position() +
                              Vec3(0, sensitivity / 6, 0) * (mos_.y - pointer.y) * kStepTime);
            }
        }
    }
    if (!allowGoUnderGround && t.position().y < kFloor) {
        const Vec3 p = t.position();
        t.setPosition(Vec3(p.x, kFloor, p.z));
    }
    mos_ = pointer;
    // A camera on its target has no direction to look in and keeps its rotation.
    t.lookAt(target);
}

}  // namespace hw::gizmo
