#pragma once
// ARRaycastManager: rays from the screen (or any ray) against the tracked planes.
//
//   std::vector<ARRaycastHit> hits;  // keep it: raycast() reuses its memory
//   if (raycaster.raycast(screenCentre, hits, TrackableType::PlaneWithinPolygon))
//       window.setPosition(hits.front().pose.position);
//
// A plane is hit where the ray meets it from its front side (along its normal), in front of
// the ray's origin, and where the requested trackable types allow: inside its boundary
// polygon (PlaneWithinPolygon), inside the polygon's bounding rectangle (PlaneWithinBounds),
// or anywhere on its infinite extension (PlaneWithinInfinity). Each plane gives at most one
// hit, typed by the most specific requested type it satisfies; hits are ordered nearest
// first. A hit's pose is at the hit point with the plane's rotation (normal along +y).
// Screen points are pixels (origin bottom left) through the AR camera. There are no hits
// unless the session tracks. Main thread.

#include "platform/ar/ar_types.h"
#include "platform/engine/component.h"

#include <vector>

namespace hw::ar {

struct ARRaycastHit {
    TrackableId trackableId;
    Pose pose;
    float distance = 0;  // metres from the ray's origin
    TrackableType hitType = TrackableType::None;
};

class ARRaycastManager final : public Behaviour {
public:
    // Clears `hits` and fills it; true when there is at least one hit.
    bool raycast(Vec2 screenPoint, std::vector<ARRaycastHit>& hits,
                 TrackableType types = TrackableType::AllTypes) const;
    bool raycast(const Ray& ray, std::vector<ARRaycastHit>& hits,
                 TrackableType types = TrackableType::AllTypes) const;
};

}  // namespace hw::ar
