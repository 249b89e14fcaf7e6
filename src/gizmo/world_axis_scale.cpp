/*
 * Adds to a scale without letting an axis cross zero, and stretches an object along the world
 * axes. take copies the object's local rotation, local scale and mesh geometry; apply puts that
 * state back, lets the pivot stretch it, then splits the result between the object's transform and
 * freshly computed vertices and normals.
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
        // The side comes from the old scale, not from the sum: 0.5 with an increment of -2 gives
        // -1.5, which is held at 0.001. A scale of exactly 0 counts as positive.
        out[i] = scale[i] >= 0 ? std::max(out[i], kMinScale) : std::min(out[i], -kMinScale);
    }
    return out;
}

std::optional<WorldAxisStretch> WorldAxisStretch::take(Transform& object, const Transform& pivot) {
    const render::MeshFilter* filter = object.gameObject().getComponent<render::MeshFilter>();
    if (!filter || !filter->sharedMesh() || pivot.isChildOf(object)) return std::nullopt;
    WorldAxisStretch s;
    s.object_ = Ref<Transform>(&object);
    s.rotation_ = object.localRotation();
    s.scale_ = object.localScale();
    s.geometry_ = MeshGeometry::of(*filter->sharedMesh());
    return s;
}

void WorldAxisStretch::apply(Transform& pivot, const Vec3& stretch) const {
    if (!object_) return;
    Transform& object = *object_;
    render::MeshFilter* filter = object.gameObject().getComponent<render::MeshFilter>();
    // Asked again after take, because the mesh or the hierarchy may have changed since.
    if (!filter || !filter->sharedMesh() || pivot.isChildOf(object)) return;
    object.setLocalRotation(rotation_);
    object.setLocalScale(scale_);
    Transform* formerParent = object.parent();
    pivot.setPosition(object.position());
    object.setParent(&pivot, true);
    pivot.setLocalScale(addScale(stretch, Vec3(0)));
    // Read while the object still hangs under the stretched pivot: this matrix holds the shear
    // that the move back to the former parent drops from the transform.
    const Mat4 stretched = object.localToWorldMatrix();
    object.setParent(formerParent, true);
    pivot.setLocalScale(Vec3(1));
    // What the object's own scale would take below kMinScale stays in the vertices instead.
    object.setLocalScale(addScale(object.localScale(), Vec3(0)));
    // Local space as taken -> world (stretched) -> new local space, in one matrix.
    const Mat4 m = object.worldToLocalMatrix() * stretched;
    // Normals need the inverse transpose to stay perpendicular to a surface that m scales unevenly
    // or shears.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));

    MeshGeometry baked;
    baked.vertices.reserve(geometry_.vertices.size());
    for (const Vec3& v : geometry_.vertices) baked.vertices.push_back(Vec3(m * Vec4(v, 1)));
    baked.normals.reserve(geometry_.normals.size());
    for (const Vec3& n : geometry_.normals)
        baked.normals.push_back(math::normalize(normalMatrix * n));
    baked.bounds = Bounds::of(baked.vertices);
    baked.applyTo(filter->mesh());
}

}  // namespace hw::gizmo
