// The built-in meshes: a cube and a quad made of flat faces, a subdivided plane, and the
// round shapes as surfaces of revolution about the y axis.
#include "platform/render/mesh.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace hw::render {

namespace {

struct MeshBuilder {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<std::int32_t> triangles;

    std::int32_t add(const Vec3& p, const Vec3& n, const Vec2& t) {
        vertices.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<std::int32_t>(vertices.size() - 1);
    }

    // Adds triangle (a, b, c) wound to face the side its vertex normals point to; triangles
    // without area (at poles and cap centres) are left out.
    void triangle(std::int32_t a, std::int32_t b, std::int32_t c) {
        const Vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (glm::dot(face, face) < 1e-14f) return;
        if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }

    // A grid of (columns + 1) x (rows + 1) vertices made by `point(u, v)` for u, v in [0, 1].
    void grid(int columns, int rows,
              const std::function<void(float u, float v, Vec3& p, Vec3& n)>& point) {
        const auto first = static_cast<std::int32_t>(vertices.size());
        for (int r = 0; r <= rows; ++r) {
            for (int c = 0; c <= columns; ++c) {
                const Vec2 t(float(c) / columns, float(r) / rows);
                Vec3 p, n;
                point(t.x, t.y, p, n);
                add(p, n, t);
            }
        }
        const int stride = columns + 1;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const std::int32_t a = first + r * stride + c, b = a + 1, d = a + stride, e = d + 1;
                triangle(a, b, e);
                triangle(a, e, d);
            }
        }
    }

    // A flat rectangle facing `normal`, `up` along its texture's v axis.
    void face(const Vec3& center, const Vec3& normal, const Vec3& up, const Vec2& size,
              int cells = 1) {
        const Vec3 right = glm::cross(normal, up);  // the viewer's right in a left-handed view
        grid(cells, cells, [&](float u, float v, Vec3& p, Vec3& n) {
            p = center + right * ((u - 0.5f) * size.x) + up * ((v - 0.5f) * size.y);
            n = normal;
        });
    }

    // Revolves a profile curve about the y axis. profile(v) gives the radius and height of
    // the curve at v in [0, 1] and its normal within the profile plane (radial, y).
    void revolve(int segments, int steps,
                 const std::function<void(float v, Vec2& rimPoint, Vec2& rimNormal)>& profile) {
        grid(segments, steps, [&](float u, float v, Vec3& p, Vec3& n) {
            Vec2 rim, rimNormal;
            profile(v, rim, rimNormal);
            const float phi = u * 2.0f * math::kPi;
            const Vec3 radial(std::cos(phi), 0, std::sin(phi));
            p = radial * rim.x + Vec3(0, rim.y, 0);
            n = glm::normalize(radial * rimNormal.x + Vec3(0, rimNormal.y, 0));
        });
    }

    std::unique_ptr<Mesh> build(std::string name) {
        auto mesh = std::make_unique<Mesh>();
        mesh->setName(std::move(name));
        mesh->setVertices(std::move(vertices));
        mesh->setNormals(std::move(normals));
        mesh->setUV(std::move(uv));
        mesh->setTriangles(std::move(triangles));
        return mesh;
    }
};

constexpr int kSegments = 24;

// Half-sphere rim of radius r centred at height y0, from the pole (v = 0) to the equator
// (v = 1); `up` chooses the upper or lower half.
void hemisphere(float v, float r, float y0, bool up, Vec2& rim, Vec2& normal) {
    const float a = v * 0.5f * math::kPi;  // 0 at the pole
    normal = Vec2(std::sin(a), up ? std::cos(a) : -std::cos(a));
    rim = Vec2(0, y0) + normal * r;
}

std::unique_ptr<Mesh> makeCube() {
    MeshBuilder b;
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    b.face(-z * 0.5f, -z, y, Vec2(1));
    b.face(z * 0.5f, z, y, Vec2(1));
    b.face(-x * 0.5f, -x, y, Vec2(1));
    b.face(x * 0.5f, x, y, Vec2(1));
    b.face(y * 0.5f, y, z, Vec2(1));
    b.face(-y * 0.5f, -y, -z, Vec2(1));
    return b.build("cube");
}

std::unique_ptr<Mesh> makeQuad() {
    MeshBuilder b;
    b.face(Vec3(0), Vec3(0, 0, -1), Vec3(0, 1, 0), Vec2(1));
    return b.build("quad");
}

std::unique_ptr<Mesh> makePlane() {
    MeshBuilder b;
    b.face(Vec3(0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec2(10), 10);
    return b.build("plane");
}

std::unique_ptr<Mesh> makeSphere() {
    MeshBuilder b;
    b.revolve(kSegments, 16, [](float v, Vec2& rim, Vec2& n) {
        const float a = v * math::kPi;  // 0 at the bottom pole
        n = Vec2(std::sin(a), -std::cos(a));
        rim = n * 0.5f;
    });
    return b.build("sphere");
}

std::unique_ptr<Mesh> makeCapsule() {
    MeshBuilder b;
    b.revolve(kSegments, 8,
              [](float v, Vec2& rim, Vec2& n) { hemisphere(v, 0.5f, -0.5f, false, rim, n); });
    b.revolve(kSegments, 1, [](float v, Vec2& rim, Vec2& n) {
        n = Vec2(1, 0);
        rim = Vec2(0.5f, v - 0.5f);
    });
    b.revolve(kSegments, 8,
              [](float v, Vec2& rim, Vec2& n) { hemisphere(1 - v, 0.5f, 0.5f, true, rim, n); });
    return b.build("capsule");
}

std::unique_ptr<Mesh> makeCylinder() {
    MeshBuilder b;
    b.revolve(kSegments, 1, [](float v, Vec2& rim, Vec2& n) {
        n = Vec2(0, -1);
        rim = Vec2(v * 0.5f, -1);
    });
    b.revolve(kSegments, 1, [](float v, Vec2& rim, Vec2& n) {
        n = Vec2(1, 0);
        rim = Vec2(0.5f, v * 2 - 1);
    });
    b.revolve(kSegments, 1, [](float v, Vec2& rim, Vec2& n) {
        n = Vec2(0, 1);
        rim = Vec2((1 - v) * 0.5f, 1);
    });
    return b.build("cylinder");
}

std::unique_ptr<Mesh> makeTorus() {
    MeshBuilder b;
    b.revolve(32, 16, [](float v, Vec2& rim, Vec2& n) {
        const float a = v * 2.0f * math::kPi;
        n = Vec2(std::cos(a), std::sin(a));
        rim = Vec2(0.5f, 0) + n * 0.15f;
    });
    return b.build("torus");
}

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

using Maker = std::unique_ptr<Mesh> (*)();

const std::map<std::string, Maker>& makers() {
    static const std::map<std::string, Maker> table = {
        {"cube", makeCube},     {"quad", makeQuad},       {"plane", makePlane},
        {"sphere", makeSphere}, {"capsule", makeCapsule}, {"cylinder", makeCylinder},
        {"torus", makeTorus},
    };
    return table;
}

}  // namespace

std::unique_ptr<Mesh> Mesh::createBuiltin(std::string_view name) {
    auto it = makers().find(lower(name));
    return it == makers().end() ? nullptr : it->second();
}

const std::vector<std::string>& Mesh::builtinNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, maker] : makers()) out.push_back(name);
        return out;
    }();
    return names;
}

}  // namespace hw::render
