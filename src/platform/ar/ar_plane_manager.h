#pragma once
// ARPlaneManager: one scene object per tracked plane.
//
// For each plane the tracker detects, the manager copies planePrefab (the scene's plane
// template, which carries the tag "Plane" and a collider) under the session origin's
// trackables parent, or at the scene root without an origin, and fits the copy to the plane
// (ARPlane::apply: its box collider, mesh and boundary line). Without a template it makes a
// plain object tagged "Plane" with a box collider. Objects of planes the tracker forgets
// (session reset) are destroyed. planesChanged reports each change in frame step 5, before
// the camera frame of that frame. Main thread.

#include "platform/ar/ar_plane.h"
#include "platform/ar/trackable_collection.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

#include <vector>

namespace hw::ar {

struct PlaneChanges;

struct ARPlanesChangedEventArgs {
    std::vector<ARPlane*> added;
    std::vector<ARPlane*> updated;
    std::vector<ARPlane*> removed;  // destroyed at the end of this frame
};

class ARPlaneManager final : public Behaviour {
public:
    Ref<SceneObject> planePrefab;  // scene field "planePrefab" (a template)

    const TrackableCollection<ARPlane>& trackables() const { return trackables_; }
    ARPlane* getPlane(const TrackableId& id) const { return trackables_.get(id); }
    Event<ARPlaneManager, const ARPlanesChangedEventArgs&> planesChanged;

    // Takes every plane tracked so far, then follows the tracker's changes.
    void onEnable() override;
    void onDisable() override;

private:
    void apply(const PlaneChanges& changes);
    ARPlane& makePlaneObject(const struct TrackedPlane& plane);

    TrackableCollection<ARPlane> trackables_;
    Connection subscription_;
};

}  // namespace hw::ar
