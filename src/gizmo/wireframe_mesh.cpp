#include "gizmo/wireframe_mesh.h"

#include <array>
#include <cstdint>
#include <vector>

namespace hw::gizmo {

void buildWireframeMesh(const render::Mesh& source, float width, const Color& color,
                        render::Mesh& out) {
    const std::vector<Vec3>& v = source.vertices();
    const std::vector<std::int32_t>& tris = source.triangles();
    const std::size_t count = tris.size() / 3;
    std::vector<Vec3> points, tangents;
    std::vector<Vec2> uv;
    std::vector<std::int32_t> indices;
    points.reserve(6 * count);
    tangents.reserve(6 * count);
    uv.reserve(6 * count);
    indices.reserve(12 * count);
    const float half = 0.5f * width;
    for (std::size_t t = 0; t < count; ++t) {
        const std::array<Vec3, 3> p = {v[tris[3 * t]], v[tris[3 * t + 1]], v[tris[3 * t + 2]]};
        // Each point's direction runs from its previous to its next point (its own at the ends).
        const std::array<Vec3, 3> dir = {p[1] - p[0], p[2] - p[0], p[2] - p[1]};
        const float ab = glm::length(p[1] - p[0]), total = ab + glm::length(p[2] - p[1]);
        const std::array<float, 3> along = {0, total > 0 ? ab / total : 0.5f, 1};
        const auto first = static_cast<std::int32_t>(points.size());
        for (int i = 0; i < 3; ++i) {
            for (float s : {-half, half}) {
                points.push_back(p[i]);
                tangents.push_back(dir[i]);
                uv.emplace_back(along[i], s);
            }
        }
        for (std::int32_t i = 0; i < 2; ++i) {
            const std::int32_t a = first + 2 * i;
            indices.insert(indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
        }
    }
    out.clear();
    const std::size_t n = points.size();
    out.setVertices(std::move(points));
    out.setNormals(std::move(tangents));
    out.setUV(std::move(uv));
    out.setColors(std::vector<Color>(n, color));
    out.setTriangles(std::move(indices));
}

}  // namespace hw::gizmo
