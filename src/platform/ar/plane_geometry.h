#pragma once
// Geometry of plane boundary polygons (points in the plane's local x-z plane as Vec2).

#include "platform/engine/math.h"

#include <vector>

namespace hw::ar {

// Even-odd rule; polygons with fewer than three points contain nothing.
bool polygonContains(const std::vector<Vec2>& polygon, Vec2 point);
// Whether any two edges that do not share a corner cross.
bool polygonSelfIntersects(const std::vector<Vec2>& polygon);

struct PolygonBounds {
    Vec2 center{0};
    Vec2 size{0};  // full width (x) and depth (z)
    bool contains(Vec2 p) const {
        const Vec2 d = glm::abs(p - center);
        return d.x <= size.x / 2 && d.y <= size.y / 2;
    }
};
PolygonBounds polygonBounds(const std::vector<Vec2>& polygon);

}  // namespace hw::ar
