/*
 * Changes scale without crossing zero, and stretches an object along world axes by parenting it
 * briefly to a pivot and moving the leftover deformation into its mesh.
 */
#include "gizmo/world_axis_scale.h"

#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/render/mesh_filter.h"

#include <algorithm>
#include <vector>

namespace hw::gizmo {

Vec3 addScale(const Vec3& scale, const Vec3& increment) {
    Vec3 out = scale + increment;
    for (int i = 0; i < 3; ++i) {
        // The old sign picks the side, and 0 counts as positive: 0.5 - 0.8 gives 0.001, and -0.5 +
        // 0.8 gives -0.001.
        out[i] = scale[i] >= 0 ? std::max(out[i], kMinScale) : std::min(out[i], -kMinScale);
    }
    return out;
}

void scaleAlongWorldAxes(Transform& object, Transform& pivot, const Vec3& increment) {
    render::MeshFilter* filter = object.gameObject().getComponent<render::MeshFilter>();
    if (!filter || !filter->sharedMesh() || pivot.isChildOf(object)) return;
    Transform* formerParent = object.parent();
    pivot.setPosition(object.position());
    object.setParent(&pivot, true);
    pivot.setLocalScale(addScale(pivot.localScale(), increment));
    const Mat4 stretched = object.localToWorldMatrix();
    object.setParent(formerParent, true);
    // Reset only after the object has left the pivot; earlier, this would undo the stretch.
    pivot.setLocalScale(Vec3(1));
    // Old local space -> world (stretched) -> new local space, in one matrix.
    const Mat4 m = object.worldToLocalMatrix() * stretched;
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling or
    // shear.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));

    render::Mesh& mesh = filter->mesh();
    std::vector<Vec3> vertices = mesh.vertices();
    for (Vec3& v : vertices) v = Vec3(m * Vec4(v, 1));
    std::vector<Vec3> normals = mesh.normals();
    for (Vec3& n : normals) n = math::normalize(normalMatrix * n);
    mesh.setVertices(std::move(vertices));
    mesh.setNormals(std::move(normals));
    mesh.recalculateBounds();
}

}  // namespace hw::gizmo
