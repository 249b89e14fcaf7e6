#pragma once
// Conversions between our math types and Bullet's, and shape helpers (internal to the
// physics module).

#include "platform/engine/math.h"
#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>

namespace hw::physics {

inline btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform toBt(const Vec3& p, const Quat& q) {
    return btTransform(toBt(q), toBt(p));
}
inline Vec3 toVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// A box of these half extents. Bullet keeps a collision margin inside box shapes, rounding
// their edges by it; a small one keeps casts within millimetres at edges and corners. Thin
// boxes get a margin that fits, and a flat box keeps a sliver of thickness.
inline std::unique_ptr<btBoxShape> makeBoxShape(const Vec3& halfExtents) {
    constexpr float kMinHalfExtent = 5e-4f;
    constexpr float kDefaultMargin = 0.004f;
    const Vec3 half = glm::max(glm::abs(halfExtents), Vec3(kMinHalfExtent));
    auto box = std::make_unique<btBoxShape>(toBt(half));
    box->setMargin(std::min(kDefaultMargin, 0.2f * std::min(half.x, std::min(half.y, half.z))));
    return box;
}

}  // namespace hw::physics

namespace hw::physics {

// The Bullet objects of one PhysicsWorld.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

}  // namespace hw::physics
