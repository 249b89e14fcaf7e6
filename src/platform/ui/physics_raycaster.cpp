/*
 * Turns a pointer position into hits on physics colliders. A raycast takes the camera on its own
 * object and the engine's physics world, casts a ray through the pointer with the combined layer
 * mask, and appends a result to the caller's list for each hit that has an object. Nothing is
 * appended when the camera is missing or inactive, there is no world, or the pointer lies off the
 * screen.
 */
#include "platform/ui/physics_raycaster.h"

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/event_data.h"
#include "platform/ui/register_module.h"

namespace hw::ui {

void registerPhysicsRaycaster(io::Registry& registry) {
    io::registerComponent<PhysicsRaycaster>(registry, "PhysicsRaycaster")
        .field("eventMask", &PhysicsRaycaster::eventMask)
        .field("maxRayIntersections", &PhysicsRaycaster::maxRayIntersections);
}

Camera* PhysicsRaycaster::eventCamera() const {
    return gameObject().getComponent<Camera>();
}

LayerMask PhysicsRaycaster::finalEventMask() const {
    const Camera* camera = eventCamera();
    // Minus one has all bits set, so without a camera the result is eventMask alone.
    const std::int32_t culling = camera ? camera->cullingMask.value : -1;
    return LayerMask(eventMask.value & culling);
}

void PhysicsRaycaster::raycast(const PointerEventData& pointer, std::vector<RaycastResult>& out) {
    Camera* camera = eventCamera();
    physics::PhysicsWorld* world = engine().findService<physics::PhysicsWorld>();
    if (!camera || !camera->isActiveAndEnabled() || !world) return;
    const Screen& screen = engine().screen();
    const Vec2 p = pointer.position;
    if (p.x < 0 || p.y < 0 || p.x > float(screen.width()) || p.y > float(screen.height())) return;

    const Ray ray = camera->screenPointToRay(Vec3(p, 0));
    const float maxDistance = camera->farClipPlane - camera->nearClipPlane;
    std::vector<physics::RaycastHit> hits = world->raycastAll(ray, maxDistance, finalEventMask());
    // Hits come nearest first, so cutting the tail drops the farthest: with a limit of 2, five
    // hits become two. Zero or less means no limit.
    if (maxRayIntersections > 0 && hits.size() > std::size_t(maxRayIntersections)) {
        hits.resize(std::size_t(maxRayIntersections));
    }
    for (const physics::RaycastHit& hit : hits) {
        SceneObject* object = hit.gameObject();
        if (!object) continue;
        RaycastResult r;
        r.object = object;
        r.module = this;
        r.distance = hit.distance;
        r.worldPosition = hit.point;
        r.worldNormal = hit.normal;
        r.screenPosition = p;
        out.push_back(r);
    }
}

}  // namespace hw::ui
