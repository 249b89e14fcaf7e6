#include "platform/render/frustum.h"

#include <glm/glm.hpp>

namespace hw::render {

Frustum Frustum::of(const Mat4& m) {
    // -w <= x, y, z <= w in clip space: each bound is the last row plus or minus another.
    const glm::mat4 t = glm::transpose(m);
    Frustum f;
    for (int axis = 0; axis < 3; ++axis) {
        f.planes[std::size_t(2 * axis)] = t[3] + t[axis];
        f.planes[std::size_t(2 * axis + 1)] = t[3] - t[axis];
    }
    return f;
}

bool Frustum::intersects(const Bounds& box) const {
    for (const Vec4& p : planes) {
        const Vec3 n(p);
        // The box's corner furthest along the normal, measured from the plane.
        const float reach = glm::dot(glm::abs(n), box.extents);
        if (glm::dot(n, box.center) + p.w + reach < 0) return false;
    }
    return true;
}

}  // namespace hw::render
