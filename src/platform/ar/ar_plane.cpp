/*
 * Keeps a scene object in step with one tracked plane. apply() takes over the tracker's state and
 * moves the object on each call, but refits the collider, mesh and outline, and raises
 * boundaryChanged, only when the boundary points differ. The geometry is built in plane-local
 * coordinates, so a changed pose needs nothing rebuilt.
 */
#include "platform/ar/ar_plane.h"

#include "platform/ar/ar_tracker.h"
#include "platform/ar/register_module.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/sorting_layers.h"

namespace hw::ar {
namespace {

// A triangle fan around the bounding rectangle's centre, facing +y.
std::unique_ptr<render::Mesh> polygonMesh(const std::vector<Vec2>& boundary, Vec2 center) {
    auto mesh = std::make_unique<render::Mesh>();
    mesh->setName("ARPlane boundary");
    std::vector<Vec3> vertices{Vec3(center.x, 0, center.y)};
    for (Vec2 p : boundary) vertices.emplace_back(p.x, 0, p.y);
    // Wind every triangle so it faces +y whichever way the boundary runs.
    float area = 0;
    // The shoelace sum gives twice the signed area, of which only the sign is used. For (0,0),
    // (1,0), (1,1), (0,1) the terms are 0, 1, 1, 0, so the area is 2 and each triangle becomes
    // centre, b, a.
    for (std::size_t i = 0; i < boundary.size(); ++i) {
        const Vec2 a = boundary[i], b = boundary[(i + 1) % boundary.size()];
        area += a.x * b.y - b.x * a.y;
    }
    std::vector<std::int32_t> triangles;
    const auto n = static_cast<std::int32_t>(boundary.size());
    for (std::int32_t i = 0; i < n; ++i) {
        // Vertex 0 is the centre, so boundary point i is vertex i + 1. The modulo closes the fan:
        // with 4 points the last triangle uses vertices 4 and 1.
        const std::int32_t a = 1 + i, b = 1 + (i + 1) % n;
        // A positive x-z area runs a -> b so that cross(a, b) points down (-y).
        if (area > 0) {
            triangles.insert(triangles.end(), {0, b, a});
        } else {
            triangles.insert(triangles.end(), {0, a, b});
        }
    }
    std::vector<Vec2> uv;
    // UVs are the local x-z positions, so texture density does not depend on the plane's size.
    // This has to read the vertices before they are moved into the mesh.
    for (const Vec3& v : vertices) uv.emplace_back(v.x, v.z);
    mesh->setVertices(std::move(vertices));
    mesh->setUV(std::move(uv));
    mesh->setTriangles(std::move(triangles));
    mesh->recalculateNormals();
    return mesh;
}

}  // namespace

void registerArPlane(io::Registry& registry) {
    io::registerComponent<ARPlane>(registry, "ARPlane");
    render::SortingLayers::declare(ARPlane::kSortingLayer, ARPlane::kSortingLayerRank);
}

Vec3 ARPlane::center() const {
    return transform().transformPoint(Vec3(bounds_.center.x, 0, bounds_.center.y));
}

Vec3 ARPlane::normal() const {
    return transform().up();
}

void ARPlane::apply(const TrackedPlane& plane) {
    id_ = plane.id;
    trackingState_ = plane.trackingState;
    alignment_ = plane.alignment;
    // Compared before boundary_ is overwritten; an update that only moves the pose ends at the
    // early return below.
    const bool boundaryChangedNow = boundary_ != plane.boundary;
    boundary_ = plane.boundary;
    bounds_ = plane.bounds;
    transform().setLocalPositionAndRotation(plane.pose.position, plane.pose.rotation);
    transform().setLocalScale(Vec3(1));
    if (!boundaryChangedNow) return;

    SceneObject& object = gameObject();
    if (auto* box = object.getComponent<physics::BoxCollider>()) {
        // The box hangs below the surface: centred at y = -0.01 with thickness 0.02, its top lies
        // at y = 0.
        box->setCenter(Vec3(bounds_.center.x, -kColliderThickness / 2, bounds_.center.y));
        box->setSize(Vec3(bounds_.size.x, kColliderThickness, bounds_.size.y));
    }
    if (auto* filter = object.getComponent<render::MeshFilter>()) {
        filter->setMesh(polygonMesh(boundary_, bounds_.center));
    }
    if (auto* line = object.getComponent<render::LineRenderer>()) {
        std::vector<Vec3> points;
        for (Vec2 p : boundary_) points.emplace_back(p.x, 0, p.y);
        line->useWorldSpace = false;
        line->loop = true;
        line->setPositions(std::move(points));
    }
    boundaryChanged.invokeEach(
        [&](const std::exception_ptr& e) { engine().reportException(this, "boundaryChanged", e); });
}

}  // namespace hw::ar
