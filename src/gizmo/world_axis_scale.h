#pragma once
// Scaling helpers of the gizmo's scale mode. Main thread only.
//
// addScale never takes an axis of a scale through 0: a zero scale cannot be inverted and
// would put infinities and NaN into every transform and mesh computed from it.
//
// WorldAxisStretch stretches one object along the world axes about its own position, also
// when the object is rotated: the object is put under the unrotated pivot, the pivot takes
// the stretch as its scale, and what the object's own position, rotation and scale cannot
// hold once it is back under its former parent (a shear) is baked into its mesh vertices and
// normals. It keeps the object's local rotation, local scale and mesh geometry from when it
// was made and always stretches that state, so a drag's result depends only on the stretch
// it has reached, not on the number of frames that took it there, and nothing shrinks
// towards zero frame after frame. The object gets its own copy of its mesh
// (render::MeshFilter::mesh).

#include "gizmo/mesh_geometry.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

#include <optional>

namespace hw {
class Transform;
}

namespace hw::gizmo {

// The smallest magnitude a scale axis keeps.
inline constexpr float kMinScale = 1e-3f;

// scale + increment, each axis kept at least kMinScale away from 0 on its own side.
Vec3 addScale(const Vec3& scale, const Vec3& increment);

class WorldAxisStretch {
public:
    // The object's state now; nullopt for an object without a mesh, or one that holds the
    // pivot (it could not be put under it).
    static std::optional<WorldAxisStretch> take(Transform& object, const Transform& pivot);

    // The object as taken, stretched by `stretch` along the world axes about its current
    // position (each axis of `stretch` kept at least kMinScale away from 0, as is each axis
    // of the object's local scale). The pivot ends at scale (1, 1, 1). An object destroyed
    // since is left alone.
    void apply(Transform& pivot, const Vec3& stretch) const;

private:
    Ref<Transform> object_;
    Quat rotation_{1, 0, 0, 0};
    Vec3 scale_{1};
    MeshGeometry geometry_;
};

}  // namespace hw::gizmo
