/*
 * Stores a line's points with checked access and derives its world-space points and bounds from
 * them. Bounds go through the world conversion, so both follow the same useWorldSpace rule.
 */
#include "platform/render/line_renderer.h"

#include "platform/engine/transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace hw::render {

namespace {
void checkIndex(int index, std::size_t count) {
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
        throw std::out_of_range("line position " + std::to_string(index) + " is outside the " +
                                std::to_string(count) + " positions");
    }
}
}  // namespace

void LineRenderer::setPositionCount(int count) {
    // A negative count becomes 0; shrinking drops points from the end.
    positions.resize(static_cast<std::size_t>(std::max(count, 0)), Vec3(0));
}

void LineRenderer::setPosition(int index, const Vec3& position) {
    checkIndex(index, positions.size());
    positions[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::getPosition(int index) const {
    checkIndex(index, positions.size());
    return positions[static_cast<std::size_t>(index)];
}

std::vector<Vec3> LineRenderer::worldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vec3> out;
    out.reserve(positions.size());
    const Mat4& m = transform().localToWorldMatrix();
    // w = 1 makes the object's translation apply.
    for (const Vec3& p : positions) out.emplace_back(m * Vec4(p, 1.0f));
    return out;
}

Bounds LineRenderer::bounds() const {
    Bounds b = Bounds::of(worldPositions());
    // Half the wider end is added on every axis, since the strip turns with the camera: widths 0.1
    // and 0.4 add 0.2.
    b.extents += Vec3(std::max(startWidth, endWidth) * 0.5f);
    return b;
}

}  // namespace hw::render
