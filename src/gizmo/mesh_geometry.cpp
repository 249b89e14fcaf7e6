/*
 * Copies a mesh's vertices, normals and bounds out and writes them back, exactly when the vertex
 * count still matches and as far as the arrays overlap otherwise.
 */
#include "gizmo/mesh_geometry.h"

#include "platform/render/mesh.h"

#include <algorithm>

namespace hw::gizmo {

MeshGeometry MeshGeometry::of(const render::Mesh& mesh) {
    return {mesh.vertices(), mesh.normals(), mesh.bounds()};
}

void MeshGeometry::applyTo(render::Mesh& mesh) const {
    if (mesh.vertexCount() == vertices.size()) {
        mesh.setVertices(vertices);
        if (normals.size() == vertices.size()) mesh.setNormals(normals);
        mesh.setBounds(bounds);
        return;
    }
    // Takes the current values by copy and replaces the shared front part: 4 saved vertices over a
    // mesh of 6 leave the last 2 as they are.
    auto overwrite = [](std::vector<Vec3> now, const std::vector<Vec3>& was) {
        std::copy_n(was.begin(), std::min(now.size(), was.size()), now.begin());
        return now;
    };
    mesh.setVertices(overwrite(mesh.vertices(), vertices));
    if (!mesh.normals().empty()) mesh.setNormals(overwrite(mesh.normals(), normals));
    mesh.recalculateBounds();
}

std::size_t MeshGeometry::heapBytes() const {
    return (vertices.capacity() + normals.capacity()) * sizeof(Vec3);
}

}  // namespace hw::gizmo
