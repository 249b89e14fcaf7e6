#pragma once
// Box: an oriented box as a value, for drawing box casts (see extension_debug.h).
//
// It stores the centre (`origin`, world space) and the four front corners relative to it; the
// four back corners are the negated front corners diagonally opposite, so a box is always
// symmetric about its centre and rotating the front corners carries the back ones with it.
// Locally the front face lies at z = -hz and the back face at +hz, left is -x, top is +y.
//
//   Box box(centre, Vec3(0.5f), rotation);
//   Vec3 corner = box.backTopRight();   // world space
//
// A plain value: copy it freely, it allocates nothing. Any thread.

#include "platform/engine/math.h"

namespace hw::diagnostics {

struct Box {
    Vec3 localFrontTopLeft{0};
    Vec3 localFrontTopRight{0};
    Vec3 localFrontBottomLeft{0};
    Vec3 localFrontBottomRight{0};
    Vec3 origin{0};

    Box() = default;
    // Axis-aligned corners from half extents (hx, hy, hz); negative extents mirror them.
    Box(const Vec3& origin, const Vec3& halfExtents);
    // The same, then Rotate(orientation).
    Box(const Vec3& origin, const Vec3& halfExtents, const Quat& orientation);

    // Rotates the stored corners about the centre; rotations compose.
    void Rotate(const Quat& orientation);

    Vec3 localBackTopLeft() const { return -localFrontBottomRight; }
    Vec3 localBackTopRight() const { return -localFrontBottomLeft; }
    Vec3 localBackBottomLeft() const { return -localFrontTopRight; }
    Vec3 localBackBottomRight() const { return -localFrontTopLeft; }

    Vec3 frontTopLeft() const { return localFrontTopLeft + origin; }
    Vec3 frontTopRight() const { return localFrontTopRight + origin; }
    Vec3 frontBottomLeft() const { return localFrontBottomLeft + origin; }
    Vec3 frontBottomRight() const { return localFrontBottomRight + origin; }
    Vec3 backTopLeft() const { return localBackTopLeft() + origin; }
    Vec3 backTopRight() const { return localBackTopRight() + origin; }
    Vec3 backBottomLeft() const { return localBackBottomLeft() + origin; }
    Vec3 backBottomRight() const { return localBackBottomRight() + origin; }
};

}  // namespace hw::diagnostics
