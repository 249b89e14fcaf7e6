#include "gizmo/wireframe_mesh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace hw::gizmo {

namespace {

// An edge by the bits of its two end positions, the lesser end first, so the same edge of
// two faces (its corners repeated) gives the same key whichever way round it runs. Bits
// give every value, NaN included, a place in the order; adding 0 makes -0 the same as 0.
using EdgeKey = std::array<std::uint32_t, 6>;

EdgeKey edgeKey(const Vec3& a, const Vec3& b) {
    auto bits = [](const Vec3& p) {
        return std::array<std::uint32_t, 3>{std::bit_cast<std::uint32_t>(p.x + 0.0f),
                                            std::bit_cast<std::uint32_t>(p.y + 0.0f),
                                            std::bit_cast<std::uint32_t>(p.z + 0.0f)};
    };
    std::array<std::uint32_t, 3> x = bits(a), y = bits(b);
    if (y < x) std::swap(x, y);
    return {x[0], x[1], x[2], y[0], y[1], y[2]};
}

}  // namespace

void buildWireframeMesh(const render::Mesh& source, float width, const Color& color,
                        render::Mesh& out) {
    const std::vector<Vec3>& v = source.vertices();
    const std::vector<std::int32_t>& tris = source.triangles();
    const std::size_t count = tris.size() / 3;
    auto corner = [&](std::size_t t, int i) -> const Vec3& { return v[tris[3 * t + i]]; };

    // Every edge some polyline runs along (A -> B and B -> C of each triangle), and every
    // edge of every triangle, to find those no second triangle shares.
    std::vector<EdgeKey> drawn, all;
    drawn.reserve(2 * count);
    all.reserve(3 * count);
    for (std::size_t t = 0; t < count; ++t) {
        drawn.push_back(edgeKey(corner(t, 0), corner(t, 1)));
        drawn.push_back(edgeKey(corner(t, 1), corner(t, 2)));
        all.insert(all.end(),
                   {drawn[drawn.size() - 2], drawn.back(), edgeKey(corner(t, 2), corner(t, 0))});
    }
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    std::sort(all.begin(), all.end());
    auto isDrawn = [&](const Vec3& a, const Vec3& b) {
        return std::binary_search(drawn.begin(), drawn.end(), edgeKey(a, b));
    };
    auto isBorder = [&](const Vec3& a, const Vec3& b) {
        const auto [first, last] = std::equal_range(all.begin(), all.end(), edgeKey(a, b));
        return last - first == 1;
    };

    std::vector<Vec3> points, barycentric;
    std::vector<Vec2> uv;
    points.reserve(3 * count);
    barycentric.reserve(3 * count);
    uv.reserve(3 * count);
    // A width that is not a positive number draws no lines (the shader paints nothing at 0).
    const float half = width > 0 && std::isfinite(width) ? 0.5f * width : 0.0f;
    for (std::size_t t = 0; t < count; ++t) {
        const Vec3 &a = corner(t, 0), &b = corner(t, 1), &c = corner(t, 2);
        const int mask = (isDrawn(b, c) ? 1 : 0) | (isDrawn(c, a) ? 2 : 0) |
                         (isDrawn(a, b) ? 4 : 0) | (isBorder(b, c) ? 8 : 0) |
                         (isBorder(c, a) ? 16 : 0) | (isBorder(a, b) ? 32 : 0);
        for (int i = 0; i < 3; ++i) {
            points.push_back(corner(t, i));
            Vec3 unit(0);
            unit[i] = 1;
            barycentric.push_back(unit);
            uv.emplace_back(float(mask), half);
        }
    }
    std::vector<std::int32_t> indices(points.size());
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = std::int32_t(i);
    out.clear();
    const std::size_t n = points.size();
    out.setVertices(std::move(points));
    out.setNormals(std::move(barycentric));
    out.setUV(std::move(uv));
    out.setColors(std::vector<Color>(n, color));
    out.setTriangles(std::move(indices));
}

}  // namespace hw::gizmo
