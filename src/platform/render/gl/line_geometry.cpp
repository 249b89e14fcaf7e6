/*
 * Each point is widened into a pair of vertices, set half a width to either side along a direction
 * perpendicular to both the line and the view, and neighbouring pairs are stitched into quads. The
 * work runs in two passes over a private copy of the points: the first sums the distances, the
 * second needs their total to place each point between the start and end styles.
 */
#include "platform/render/gl/internal/line_geometry.h"

namespace hw::gl {

namespace {

Vec4 mix(const Color& a, const Color& b, float t) {
    return a.toVec4() + (b.toVec4() - a.toVec4()) * t;
}

// Any unit vector perpendicular to `d` (for a segment seen exactly end-on).
Vec3 perpendicular(const Vec3& d) {
    const Vec3 axis = std::abs(d.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    return math::normalize(glm::cross(d, axis));
}

}  // namespace

void appendLineRibbon(std::span<const Vec3> input, const LineStyle& style,
                      const Vec3& cameraPosition, std::vector<GpuVertex>& vertices,
                      std::vector<std::uint32_t>& indices) {
    if (input.size() < 2) return;
    std::vector<Vec3> points(input.begin(), input.end());
    if (style.loop) points.push_back(input.front());
    const std::size_t n = points.size();

    std::vector<float> along(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
    const float total = along.back();

    const auto first = static_cast<std::uint32_t>(vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3& p = points[i];
        Vec3 tangent;
        // The first and closing points coincide, so both take the tangent across the seam and the
        // ribbon's sides line up there.
        if (style.loop && (i == 0 || i == n - 1)) {
            tangent = points[1] - points[n - 2];
        } else {
            tangent = points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1];
        }
        tangent = math::normalize(tangent);
        const Vec3 toCamera = math::normalize(cameraPosition - p);
        Vec3 side = math::normalize(glm::cross(tangent, toCamera));
        // The cross product vanishes when the line runs straight at the camera or the neighbouring
        // points coincide, as in a loop of two points; any perpendicular then keeps the ribbon's
        // width.
        if (side == Vec3(0)) side = perpendicular(tangent == Vec3(0) ? toCamera : tangent);

        // Points at distances 0, 1 and 4 get t = 0, 0.25 and 1. If all points coincide, the index
        // spaces them instead of a division by zero.
        const float t = total > 0 ? along[i] / total : float(i) / float(n - 1);
        const float halfWidth = 0.5f * (style.startWidth + (style.endWidth - style.startWidth) * t);
        const Vec4 color = mix(style.startColor, style.endColor, t);
        for (int edge = 0; edge < 2; ++edge) {
            GpuVertex v;
            v.position = p + side * (edge == 0 ? -halfWidth : halfWidth);
            v.normal = v.smoothNormal = toCamera;
            v.uv = Vec2(t, float(edge));
            v.color = color;
            vertices.push_back(v);
        }
    }
    // Indices count from the vertices already in the buffer: with first = 10, segment 1 has a = 12
    // and joins vertices 12 to 15.
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const std::uint32_t a = first + 2 * i;
        indices.insert(indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
}

}  // namespace hw::gl
