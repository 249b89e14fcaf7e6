#pragma once
// Bounds: an axis-aligned box given by its centre and half size (extents), as meshes and
// renderers report them.

#include "platform/engine/math.h"

#include <span>

namespace hw::render {

struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};

    Bounds() = default;
    Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}
    static Bounds fromMinMax(const Vec3& min, const Vec3& max) {
        return Bounds((min + max) * 0.5f, max - min);
    }
    // The smallest box holding every point (a zero box at the origin for none).
    static Bounds of(std::span<const Vec3> points);

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool contains(const Vec3& p) const;
    void encapsulate(const Vec3& p);
    // The axis-aligned box around this box carried through `m` (rotation, scale, offset).
    Bounds transformed(const Mat4& m) const;
    bool operator==(const Bounds&) const = default;
};

}  // namespace hw::render
