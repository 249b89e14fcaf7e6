#pragma once
// MeshGeometry: a copy of the parts of a mesh that the gizmo rewrites when it bakes a
// world-axis scale into the mesh: vertex positions, normals and bounds. The undo history
// keeps one to put a mesh back as it was, and a world-axis scale drag keeps one of the mesh
// it started from. A plain value; main thread only, like the meshes it is taken from.

#include "platform/engine/bounds.h"
#include "platform/engine/math.h"

#include <cstddef>
#include <vector>

namespace hw::render {
class Mesh;
}  // namespace hw::render

namespace hw::gizmo {

struct MeshGeometry {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    Bounds bounds;

    static MeshGeometry of(const render::Mesh& mesh);
    // Puts the copy back. A mesh whose vertex count has changed since gets the copied values
    // of the vertices both have, and bounds recomputed from what it then holds.
    void applyTo(render::Mesh& mesh) const;
    std::size_t heapBytes() const;
};

}  // namespace hw::gizmo
