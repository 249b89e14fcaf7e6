/*
 * Turns the dimensions of box, sphere and capsule colliders into Bullet shapes. Setters store
 * values as given and call shapeChanged(); scale, absolute radii and minimum sizes are applied
 * only in makeShape, so the getters return exactly what was set.
 */
#include "platform/physics/primitive_colliders.h"

#include "platform/physics/internal/bullet_support.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace hw::physics {

namespace {
// Applied after scaling, so a zero radius or a scale of zero still yields a round shape with some
// extent.
constexpr float kMinRadius = 5e-4f;

float maxOf(float a, float b, float c) {
    return std::max(a, std::max(b, c));
}
}  // namespace

void BoxCollider::setSize(const Vec3& s) {
    size_ = s;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& scale) const {
    return physics::makeBoxShape(size_ * scale * 0.5f);
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& scale) const {
    return std::make_unique<btSphereShape>(
        std::max(std::abs(radius_) * maxOf(scale.x, scale.y, scale.z), kMinRadius));
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    // Checked before the assignment, so a throw leaves the old axis in place; makeShape also uses
    // direction_ to index the scale.
    if (axis < 0 || axis > 2) {
        throw std::invalid_argument("capsule direction " + std::to_string(axis) +
                                    " is not 0 (x), 1 (y) or 2 (z)");
    }
    direction_ = axis;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& scale) const {
    const float across = direction_ == 0   ? std::max(scale.y, scale.z)
                         : direction_ == 1 ? std::max(scale.x, scale.z)
                                           : std::max(scale.x, scale.y);
    const float r = std::max(std::abs(radius_) * across, kMinRadius);
    // Bullet's capsule height excludes the caps. By default 2 - 2 * 0.5 leaves 1; scaled by (3, 1,
    // 1), r is 1.5 and 2 - 3 clamps to 0, a sphere.
    const float straight = std::max(std::abs(height_) * scale[direction_] - 2 * r, 0.0f);
    switch (direction_) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, straight);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, straight);
        default:
            return std::make_unique<btCapsuleShape>(r, straight);
    }
}

}  // namespace hw::physics
