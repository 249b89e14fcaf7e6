/*
 * Tests and measures plane boundary polygons given as corner lists, where the last corner joins
 * the first without being repeated. The environment reader uses the crossing test and the bounds
 * to refuse bad boundaries.
 */
#include "platform/ar/plane_geometry.h"

#include <algorithm>

namespace hw::ar {
namespace {

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const float d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
    const float d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
    // Each segment's ends must lie strictly on opposite sides of the other's line. A zero means an
    // end lies on that line, so mere touching doesn't count.
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 &&
           d4 != 0;
}

}  // namespace

bool polygonContains(const std::vector<Vec2>& polygon, Vec2 p) {
    if (polygon.size() < 3) return false;
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2 a = polygon[i], b = polygon[j];
        // The first test also guarantees a.y and b.y differ, so the division is never by zero. For
        // a square from -2 to 2 and the point (0, 0), only the edge at x = 2 lies to the right:
        // one flip, so inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

bool polygonSelfIntersects(const std::vector<Vec2>& polygon) {
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a corner
            if (segmentsCross(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n])) {
                return true;
            }
        }
    }
    return false;
}

PolygonBounds polygonBounds(const std::vector<Vec2>& polygon) {
    if (polygon.empty()) return {};
    Vec2 lo = polygon[0], hi = polygon[0];
    for (Vec2 p : polygon) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {(lo + hi) / 2.0f, hi - lo};
}

}  // namespace hw::ar
