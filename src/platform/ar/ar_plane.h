#pragma once
// ARPlane: a detected plane's object. The plane manager makes one per tracked plane (copied
// from its plane template) and keeps it up to date.
//
// The object sits at the plane's pose with the plane's normal along its +y axis; the boundary
// polygon lies in its local x-z plane. A plane template's renderers (fill and boundary line)
// use the sorting layer kSortingLayer, which draws under every other virtual thing, so an
// outline never crosses a window's controls or a prompt. Main thread.

#include "platform/ar/ar_types.h"
#include "platform/ar/plane_geometry.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

#include <vector>

namespace hw::ar {

struct TrackedPlane;

class ARPlane final : public Behaviour {
public:
    // Thickness of the box collider fitted to a plane, in metres.
    static constexpr float kColliderThickness = 0.02f;
    // The sorting layer of plane visuals, ranked under "Default".
    static constexpr const char* kSortingLayer = "AR Planes";
    static constexpr int kSortingLayerRank = -100;

    TrackableId trackableId() const { return id_; }
    TrackingState trackingState() const { return trackingState_; }
    PlaneAlignment alignment() const { return alignment_; }
    // Plane-local [x, z] points.
    const std::vector<Vec2>& boundary() const { return boundary_; }
    // Centre of the boundary's bounding rectangle, in the world.
    Vec3 center() const;
    // Half the bounding rectangle's width and depth.
    Vec2 extents() const { return bounds_.size / 2.0f; }
    Vec2 size() const { return bounds_.size; }
    Vec3 normal() const;

    Event<ARPlane> boundaryChanged;

    // Takes the tracked plane's state: pose (in the object's parent space), boundary, and the
    // object's box collider, mesh and boundary line when it has them.
    void apply(const TrackedPlane& plane);

private:
    TrackableId id_;
    TrackingState trackingState_ = TrackingState::None;
    PlaneAlignment alignment_ = PlaneAlignment::HorizontalUp;
    std::vector<Vec2> boundary_;
    PolygonBounds bounds_;
};

}  // namespace hw::ar
