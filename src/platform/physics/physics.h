#pragma once
// Physics: the queries and settings of the current engine's PhysicsWorld as free functions,
// for behaviours that do not hold the world. Each throws std::logic_error when the current
// engine has no PhysicsWorld. Main thread only.

#include "platform/physics/physics_world.h"

#include <utility>

namespace hw::physics::Physics {

PhysicsWorld& world();

// The queries take PhysicsWorld's arguments and defaults (raycast, raycastAll, boxCast,
// boxCastAll), so the defaults are written once, on the world.
template <class... Args>
std::optional<RaycastHit> raycast(Args&&... args) {
    return world().raycast(std::forward<Args>(args)...);
}
template <class... Args>
std::vector<RaycastHit> raycastAll(Args&&... args) {
    return world().raycastAll(std::forward<Args>(args)...);
}
template <class... Args>
std::optional<RaycastHit> boxCast(Args&&... args) {
    return world().boxCast(std::forward<Args>(args)...);
}
template <class... Args>
std::vector<RaycastHit> boxCastAll(Args&&... args) {
    return world().boxCastAll(std::forward<Args>(args)...);
}

bool queriesHitTriggers();
void setQueriesHitTriggers(bool on);
Vec3 gravity();
void setGravity(const Vec3& g);
void syncTransforms();

}  // namespace hw::physics::Physics
