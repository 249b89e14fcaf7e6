/*
 * Converts points between world space, the viewport and screen pixels for a perspective camera
 * that looks along its local +z. The viewport runs from (0, 0) at the bottom left to (1, 1) at the
 * top right, and z carries the depth along the view axis. The screen functions only scale by the
 * pixel size and leave the lens maths to the viewport ones. Enabling and disabling a camera
 * registers and unregisters it with the engine, whose camera list main() searches.
 */
#include "platform/engine/camera.h"

#include "platform/engine/engine.h"

#include <glm/gtc/matrix_transform.hpp>

namespace hw {

Camera* Camera::main() {
    Engine* e = Engine::currentOrNull();
    if (!e) return nullptr;
    // With several tagged cameras the first in the engine's list wins.
    for (Camera* c : e->cameras()) {
        if (c->gameObject().compareTag("MainCamera")) return c;
    }
    return nullptr;
}

int Camera::pixelWidth() const {
    return engine().screen().width();
}
int Camera::pixelHeight() const {
    return engine().screen().height();
}

float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? float(pixelWidth()) / float(h) : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation alone, so scale on the object doesn't distort the view.
    const Mat4 world = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, aspect(), nearClipPlane,
                                 farClipPlane);
}

Vec3 Camera::screenToViewportPoint(const Vec3& p) const {
    // A size of at least 1 avoids dividing by zero when the screen has no area.
    const float w = float(std::max(pixelWidth(), 1));
    const float h = float(std::max(pixelHeight(), 1));
    return {p.x / w, p.y / h, p.z};
}

Vec3 Camera::viewportToScreenPoint(const Vec3& v) const {
    return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

Ray Camera::viewportPointToRay(const Vec3& v) const {
    // Direction through the viewport point in camera space, then to world.
    const float tanHalf = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    // A point on the plane one unit ahead; v.z is not used. With a 90 degree field of view and
    // aspect 2, the viewport point (1, 0.5) gives (2, 0, 1).
    const Vec3 local{(v.x * 2 - 1) * tanHalf * aspect(), (v.y * 2 - 1) * tanHalf, 1.0f};
    const Transform& t = transform();
    const Vec3 dir = glm::normalize(t.rotation() * local);
    // Starts the ray on the near plane. The dot product is the cosine of the angle to the view
    // axis, so slanted rays must go farther: with a near distance of 0.3 and a cosine of 0.5, the
    // origin moves 0.6.
    return Ray{
        t.position() + dir * (nearClipPlane / glm::dot(glm::normalize(local), Vec3(0, 0, 1))), dir};
}

Ray Camera::screenPointToRay(const Vec3& p) const {
    return viewportPointToRay(screenToViewportPoint(p));
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    const Transform& t = transform();
    const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float tanHalf = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    // A point level with the camera has no projection, so this returns the viewport centre with
    // depth 0 instead of dividing by almost zero.
    if (std::abs(local.z) < 1e-12f) return {0.5f, 0.5f, 0};
    const float x = local.x / (local.z * tanHalf * aspect());
    const float y = local.y / (local.z * tanHalf);
    // Behind the camera z is negative and x and y come out mirrored, so callers must check z
    // before they use the position.
    return {(x + 1) * 0.5f, (y + 1) * 0.5f, local.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

Vec3 Camera::viewportToWorldPoint(const Vec3& v) const {
    const float tanHalf = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    // Undoes worldToViewportPoint by multiplying by the depth again. At depth 0 every viewport
    // point gives the camera's own position.
    const Vec3 local{(v.x * 2 - 1) * tanHalf * aspect() * v.z, (v.y * 2 - 1) * tanHalf * v.z, v.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vec3 Camera::screenToWorldPoint(const Vec3& p) const {
    return viewportToWorldPoint(screenToViewportPoint(p));
}

void Camera::onEnable() {
    engine().registerCamera(*this, {});
}
void Camera::onDisable() {
    engine().unregisterCamera(*this, {});
}

}  // namespace hw
