/*
 * Casts a ray from the camera through the mouse position, with no distance limit. The result is
 * empty both when nothing is hit and when the engine has no physics world, so callers cannot tell
 * these apart.
 */
#include "gizmo/pointer_ray.h"

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"

#include <limits>

namespace hw::gizmo {

std::optional<physics::RaycastHit> pointerRaycast(Engine& engine, const Camera& camera,
                                                  LayerMask mask,
                                                  physics::QueryTriggerInteraction triggers) {
    physics::PhysicsWorld* world = engine.findService<physics::PhysicsWorld>();
    if (!world) return std::nullopt;
    const Vec2 p = engine.input().mousePosition();
    return world->raycast(camera.screenPointToRay(Vec3(p, 0)),
                          std::numeric_limits<float>::infinity(), mask, triggers);
}

}  // namespace hw::gizmo
