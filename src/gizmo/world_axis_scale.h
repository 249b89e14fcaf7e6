#pragma once
// Scaling helpers of the gizmo's scale mode. Free functions, main thread only.
//
// addScale never takes an axis of a scale through 0: a zero scale cannot be inverted and
// would put infinities and NaN into every transform and mesh computed from it.
// scaleAlongWorldAxes stretches an object along the world axes about its own position, also
// when the object is rotated: the object is put under the unrotated pivot, the pivot's scale
// grows by the increment, and what the object's own position, rotation and scale cannot hold
// once it is back under its former parent (a shear) is baked into its mesh vertices. The
// object gets its own copy of its mesh (render::MeshFilter::mesh); objects without a mesh are left
// as they are.

#include "platform/engine/math.h"

namespace hw {
class Transform;
}

namespace hw::gizmo {

// The smallest magnitude a scale axis keeps.
inline constexpr float kMinScale = 1e-3f;

// scale + increment, each axis kept at least kMinScale away from 0 on its own side.
Vec3 addScale(const Vec3& scale, const Vec3& increment);

void scaleAlongWorldAxes(Transform& object, Transform& pivot, const Vec3& increment);

}  // namespace hw::gizmo
