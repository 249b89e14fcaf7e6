#pragma once
// Line geometry: a polyline turned into a ribbon that faces the camera, as line renderers
// draw. Width and colour run from the start values at the first point to the end values at
// the last, by distance along the line.

#include "platform/engine/math.h"
#include "platform/render/gl/internal/gpu_cache.h"

#include <cstdint>
#include <span>
#include <vector>

namespace hw::gl {

struct LineStyle {
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool loop = false;
};

// Appends two vertices per point (and per closing point of a loop) and two triangles per
// segment. Fewer than two points append nothing.
void appendLineRibbon(std::span<const Vec3> points, const LineStyle& style,
                      const Vec3& cameraPosition, std::vector<GpuVertex>& vertices,
                      std::vector<std::uint32_t>& indices);

}  // namespace hw::gl
