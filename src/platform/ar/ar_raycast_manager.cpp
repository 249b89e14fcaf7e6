/*
 * Intersects rays with the tracker's planes by calculation, without the physics colliders. The
 * screen overload turns a pixel into a ray through the AR camera and passes it to the ray
 * overload. That one puts each plane into world space, filters by side, distance and requested
 * type, and sorts what is left.
 */
#include "platform/ar/ar_raycast_manager.h"

#include "platform/ar/ar_tracker.h"
#include "platform/ar/register_module.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"

#include <algorithm>
#include <cmath>

namespace hw::ar {

bool ARRaycastManager::raycast(Vec2 screenPoint, std::vector<ARRaycastHit>& hits,
                               TrackableType types) const {
    // Cleared here as well, because the early return below does not reach the other overload.
    hits.clear();
    const ARTracker* tracker = engine().findService<ARTracker>();
    Camera* camera = tracker ? tracker->arCamera() : nullptr;
    if (!camera || !math::isFinite(screenPoint)) return false;
    return raycast(camera->screenPointToRay(Vec3(screenPoint, 0)), hits, types);
}

bool ARRaycastManager::raycast(const Ray& ray, std::vector<ARRaycastHit>& hits,
                               TrackableType types) const {
    hits.clear();
    const ARTracker* tracker = engine().findService<ARTracker>();
    if (!tracker || tracker->state() != ARSessionState::SessionTracking) return false;
    for (const auto& plane : tracker->planes()) {
        const Pose pose = tracker->toWorld(plane->pose);
        const Vec3 normal = pose.up();
        const float facing = glm::dot(ray.direction, normal);
        // Written as a negated comparison so that a NaN is skipped too.
        if (!(facing < -1e-6f)) continue;  // parallel, or seen from behind
        // A ray from (0, 1.5, 0) straight down onto a floor at y = 0 has facing -1 and a dot
        // product of -1.5, so the distance is 1.5.
        const float distance = glm::dot(pose.position - ray.origin, normal) / facing;
        if (!(distance > 0) || !std::isfinite(distance)) continue;
        const Vec3 point = ray.getPoint(distance);
        // Undoing the rotation gives plane axes, where y is about 0 and x, z compare directly with
        // the boundary.
        const Vec3 local = glm::inverse(pose.rotation) * (point - pose.position);
        const Vec2 onPlane(local.x, local.z);
        TrackableType hitType = TrackableType::None;
        // With all types requested, a point in the notch of an L-shaped boundary fails the polygon
        // test and becomes a PlaneWithinBounds hit.
        if (hasAny(types, TrackableType::PlaneWithinPolygon) &&
            polygonContains(plane->boundary, onPlane)) {
            hitType = TrackableType::PlaneWithinPolygon;
        } else if (hasAny(types, TrackableType::PlaneWithinBounds) &&
                   plane->bounds.contains(onPlane)) {
            hitType = TrackableType::PlaneWithinBounds;
        } else if (hasAny(types, TrackableType::PlaneWithinInfinity)) {
            hitType = TrackableType::PlaneWithinInfinity;
        }
        if (hitType == TrackableType::None) continue;
        hits.push_back({plane->id, Pose{point, pose.rotation}, distance, hitType});
    }
    // A stable sort keeps the tracker's plane order among equal distances.
    std::stable_sort(hits.begin(), hits.end(), [](const ARRaycastHit& a, const ARRaycastHit& b) {
        return a.distance < b.distance;
    });
    return !hits.empty();
}

void registerArRaycastManager(io::Registry& registry) {
    io::registerComponent<ARRaycastManager>(registry, "ARRaycastManager");
}

}  // namespace hw::ar
