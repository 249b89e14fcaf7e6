#pragma once
// Conversions between our math types and Bullet's, and shape helpers (internal to the
// physics module).

#include "platform/engine/math.h"
#include "platform/physics/internal/proxy_tree.h"
#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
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

    // The compact copy of the proxies' boxes that closest-hit casts walk (proxy_tree.h), and
    // when it is current: `moves` counts every change of a proxy or its box (an object added,
    // removed or re-posed, a body stepped), and the copy is made once the boxes have held
    // still for 2 + proxies / 8 queries: about as many as it takes for the time the copy saves
    // to repay building it (measured at 10,000 proxies: 5 ms to build, 4 us saved a random
    // ray), so a scene that keeps moving pays at most about as much for copies as it gains.
    ProxyTree tree;
    std::uint64_t moves = 1;
    std::uint64_t treeMoves = 0;   // `moves` when the tree was built
    std::uint64_t queryMoves = 0;  // `moves` at the last query
    std::size_t stillQueries = 0;  // queries since `moves` last changed

    void moved() { ++moves; }
    // The tree when it is current (building it when the scene has held still long enough),
    // else null: walk the broadphase's own trees.
    const ProxyTree* currentTree() {
        if (treeMoves == moves) return &tree;
        if (queryMoves != moves) {
            queryMoves = moves;
            stillQueries = 0;
        }
        const auto proxies = std::size_t(world.getNumCollisionObjects());
        if (++stillQueries < 2 + proxies / 8) return nullptr;
        tree.build(world);
        treeMoves = moves;
        return &tree;
    }
};

}  // namespace hw::physics
