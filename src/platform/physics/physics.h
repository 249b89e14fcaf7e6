#pragma once
// Physics: the queries and settings of the current engine's PhysicsWorld as free functions,
// for behaviours that do not hold the world. Each throws std::logic_error when the current
// engine has no PhysicsWorld. Main thread only.

#include "platform/physics/physics_world.h"

namespace hw::Physics {

PhysicsWorld& world();

inline std::optional<RaycastHit> raycast(
    const Ray& ray, float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return world().raycast(ray, maxDistance, mask, triggers);
}
inline std::vector<RaycastHit> raycastAll(
    const Ray& ray, float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return world().raycastAll(ray, maxDistance, mask, triggers);
}
inline std::optional<RaycastHit> boxCast(
    const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
    const Quat& orientation = Quat(1, 0, 0, 0), float maxDistance = kInfinity,
    LayerMask mask = kDefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return world().boxCast(center, halfExtents, direction, orientation, maxDistance, mask,
                           triggers);
}
inline std::vector<RaycastHit> boxCastAll(
    const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
    const Quat& orientation = Quat(1, 0, 0, 0), float maxDistance = kInfinity,
    LayerMask mask = kDefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return world().boxCastAll(center, halfExtents, direction, orientation, maxDistance, mask,
                              triggers);
}

bool queriesHitTriggers();
void setQueriesHitTriggers(bool on);
Vec3 gravity();
void setGravity(const Vec3& g);
void syncTransforms();

}  // namespace hw::Physics
