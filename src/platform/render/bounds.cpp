/*
 * Builds axis-aligned boxes from points, grows and tests them, and carries them through matrices;
 * corner pairs become centre and half size in fromMinMax.
 */
#include "platform/render/bounds.h"

#include <cmath>

namespace hw::render {

Bounds Bounds::of(std::span<const Vec3> points) {
    if (points.empty()) return {};
    Vec3 lo = points[0], hi = points[0];
    for (const Vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return fromMinMax(lo, hi);
}

bool Bounds::contains(const Vec3& p) const {
    // Inclusive on every side: a point exactly on a face counts as inside.
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

void Bounds::encapsulate(const Vec3& p) {
    *this = fromMinMax(glm::min(min(), p), glm::max(max(), p));
}

Bounds Bounds::transformed(const Mat4& m) const {
    Bounds out;
    out.center = Vec3(m * Vec4(center, 1.0f));
    // Each world extent is the sum of the absolute contributions of the local extents.
    for (int row = 0; row < 3; ++row) {
        // glm indexes by column first. A unit cube turned 45° about z gets 0.707 × 0.5 twice, so
        // its x extent becomes about 0.707.
        out.extents[row] = std::abs(m[0][row]) * extents.x + std::abs(m[1][row]) * extents.y +
                           std::abs(m[2][row]) * extents.z;
    }
    return out;
}

}  // namespace hw::render
