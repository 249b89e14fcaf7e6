/*
 * Builds the gizmo's shapes in code and registers them by name. Each maker collects vertices,
 * normals and triangle indices in a Parts, through box for the bar and the handles, quad for the
 * smooth ring and triangle for the faceted sphere; build then turns them into a mesh. Indices
 * count from the start of the shared arrays, so several parts can join in one mesh.
 */
#include "gizmo/gizmo_meshes.h"

#include "gizmo/register_module.h"
#include "platform/io/reflection.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace hw::gizmo {

namespace {

// A mesh's arrays, filled part by part.
struct Parts {
    std::vector<Vec3> vertices, normals;
    std::vector<std::int32_t> triangles;

    // An axis-aligned box from `lo` to `hi` (the unit cube stretched).
    void box(const Vec3& lo, const Vec3& hi) {
        const std::unique_ptr<render::Mesh> cube = render::Mesh::createBuiltin("cube");
        // Taken before the new vertices go in: the cube's own indices start at 0, and a second box
        // must point past the vertices of the first.
        const auto base = static_cast<std::int32_t>(vertices.size());
        // Box centre plus stretched cube corner: for the arrow's shaft, z from 0 to 0.8, a corner
        // at 0.5 lands on 0.4 + 0.5 × 0.8 = 0.8. The normals can be copied as they are, since
        // stretching along the axes leaves the directions of the faces alone.
        for (const Vec3& v : cube->vertices()) vertices.push_back((lo + hi) * 0.5f + v * (hi - lo));
        normals.insert(normals.end(), cube->normals().begin(), cube->normals().end());
        for (std::int32_t i : cube->triangles()) triangles.push_back(base + i);
    }
    // A smooth quad a, b, c, d (in order around it) of existing vertices, wound to face the
    // side its normals point to.
    void quad(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
        const Vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // Swapping b and d turns the face over and keeps the diagonal from a to c. makeRing relies
        // on this, as the order it lists faces into the tube.
        if (glm::dot(face, normals[a]) < 0) std::swap(b, d);
        triangles.insert(triangles.end(), {a, b, c, a, c, d});
    }
    // A flat triangle with vertices of its own.
    void triangle(const Vec3& a, const Vec3& b, const Vec3& c) {
        const Vec3 n = math::normalize(glm::cross(b - a, c - a));
        // Corners are not shared between triangles, so each keeps its face's normal and the
        // shading breaks at the edges.
        for (const Vec3& v : {a, b, c}) {
            triangles.push_back(static_cast<std::int32_t>(vertices.size()));
            vertices.push_back(v);
            normals.push_back(n);
        }
    }
    std::unique_ptr<render::Mesh> build(const std::string& name) {
        auto mesh = std::make_unique<render::Mesh>();
        mesh->setName(name);
        mesh->setVertices(std::move(vertices));
        mesh->setNormals(std::move(normals));
        mesh->setTriangles(std::move(triangles));
        return mesh;
    }
};

}  // namespace

void registerGizmoMeshes(io::Registry& registry) {
    io::registerBuiltinAsset<render::Mesh>(registry, "gizmoBar", makeBar);
    io::registerBuiltinAsset<render::Mesh>(registry, "gizmoArrow", makeArrow);
    io::registerBuiltinAsset<render::Mesh>(registry, "gizmoScaleHandle", makeScaleHandle);
    // Both rings have the same centre line of radius 0.5; the drawn one reaches out to 0.52, the
    // pick ring to 0.56.
    io::registerBuiltinAsset<render::Mesh>(registry, "gizmoRing",
                                           [] { return makeRing(0.02f, "gizmoRing"); });
    io::registerBuiltinAsset<render::Mesh>(registry, "gizmoRingPick",
                                           [] { return makeRing(0.06f, "gizmoRingPick"); });
    io::registerBuiltinAsset<render::Mesh>(registry, "gizmoFacetedSphere",
                                           [] { return makeFacetedSphere(36, 24); });
}

std::unique_ptr<render::Mesh> makeBar() {
    Parts p;
    // z starts at 0, not at -0.5, so scaling the bar along z lengthens it from its origin in one
    // direction.
    p.box(Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 1));
    return p.build("gizmoBar");
}

std::unique_ptr<render::Mesh> makeArrow() {
    Parts p;
    p.box(Vec3(-0.02f, -0.02f, 0), Vec3(0.02f, 0.02f, 0.8f));
    p.box(Vec3(-0.07f, -0.07f, 0.8f), Vec3(0.07f, 0.07f, 1));
    return p.build("gizmoArrow");
}

std::unique_ptr<render::Mesh> makeScaleHandle() {
    Parts p;
    p.box(Vec3(-0.02f, -0.02f, 0), Vec3(0.02f, 0.02f, 0.85f));
    p.box(Vec3(-0.08f, -0.08f, 0.85f), Vec3(0.08f, 0.08f, 1));
    return p.build("gizmoScaleHandle");
}

std::unique_ptr<render::Mesh> makeRing(float tubeRadius, const std::string& name) {
    constexpr int kAround = 64, kTube = 12;
    Parts p;
    for (int i = 0; i < kAround; ++i) {
        const float a = 2 * math::kPi * float(i) / kAround;
        const Vec3 out(std::cos(a), 0, std::sin(a));
        for (int j = 0; j < kTube; ++j) {
            const float b = 2 * math::kPi * float(j) / kTube;
            const Vec3 n = out * std::cos(b) + Vec3(0, std::sin(b), 0);
            p.vertices.push_back(out * 0.5f + n * tubeRadius);
            p.normals.push_back(n);
        }
    }
    // Wraps both counts, so the ends join without doubled vertices: at(64, 12) is at(0, 0), index
    // 0.
    auto at = [](int i, int j) { return std::int32_t((i % kAround) * kTube + j % kTube); };
    for (int i = 0; i < kAround; ++i) {
        for (int j = 0; j < kTube; ++j)
            p.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    }
    return p.build(name);
}

std::unique_ptr<render::Mesh> makeFacetedSphere(int segments, int rings) {
    auto point = [&](int s, int r) {
        // Rows run from pole to pole: with 24 rings, row 0 is at -90 degrees, row 12 on the
        // equator and row 24 at +90.
        const float lat = math::kPi * (float(r) / float(rings) - 0.5f);
        const float lon = 2 * math::kPi * float(s) / float(segments);
        return 0.5f *
               Vec3(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
    };
    Parts p;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = point(s, r), b = point(s + 1, r);
            const Vec3 c = point(s, r + 1), d = point(s + 1, r + 1);
            // Outward facing: clockwise as seen from outside.
            p.triangle(a, c, b);
            // The second half of the cell, sharing the edge from b to c. triangle takes the normal
            // from the corner order, so swapping two corners would turn both the face and its
            // shading inwards.
            p.triangle(b, c, d);
        }
    }
    return p.build("gizmoFacetedSphere");
}

}  // namespace hw::gizmo
