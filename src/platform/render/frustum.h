#pragma once
// Frustum: the six planes that bound what a view-projection matrix shows (OpenGL clip space,
// z in [-1, 1]), for leaving out what lies wholly outside a view. Plain maths, any thread.

#include "platform/engine/bounds.h"
#include "platform/engine/math.h"

#include <array>

namespace hw::render {

struct Frustum {
    // Each plane's normal points inwards: a point p is inside when dot(xyz, p) + w >= 0 for all.
    std::array<Vec4, 6> planes{};

    static Frustum of(const Mat4& viewProjection);
    // False only when the box lies wholly outside one of the planes; a box that crosses a
    // corner of the frustum from outside may still count as inside.
    bool intersects(const Bounds& box) const;
};

}  // namespace hw::render
