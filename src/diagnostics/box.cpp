/*
 * Builds a box by storing four front corners relative to its centre, and turns it by rotating
 * those four.
 */
#include "diagnostics/box.h"

#include "diagnostics/extension_debug.h"

namespace hw::diagnostics {

// Half extents (1, 2, 3) put the front top left at (-1, 2, -3), so the derived back bottom right
// is (1, -2, 3).
Box::Box(const Vec3& origin, const Vec3& halfExtents)
    : localFrontTopLeft(-halfExtents.x, halfExtents.y, -halfExtents.z),
      localFrontTopRight(halfExtents.x, halfExtents.y, -halfExtents.z),
      localFrontBottomLeft(-halfExtents.x, -halfExtents.y, -halfExtents.z),
      localFrontBottomRight(halfExtents.x, -halfExtents.y, -halfExtents.z),
      origin(origin) {}

Box::Box(const Vec3& origin, const Vec3& halfExtents, const Quat& orientation)
    : Box(origin, halfExtents) {
    Rotate(orientation);
}

void Box::Rotate(const Quat& orientation) {
    // The corners are offsets from the centre, so the pivot is zero and origin stays unchanged.
    const Vec3 pivot(0);
    localFrontTopLeft =
        ExtensionDebug::RotatePointAroundPivot(localFrontTopLeft, pivot, orientation);
    localFrontTopRight =
        ExtensionDebug::RotatePointAroundPivot(localFrontTopRight, pivot, orientation);
    localFrontBottomLeft =
        ExtensionDebug::RotatePointAroundPivot(localFrontBottomLeft, pivot, orientation);
    localFrontBottomRight =
        ExtensionDebug::RotatePointAroundPivot(localFrontBottomRight, pivot, orientation);
}

}  // namespace hw::diagnostics
