// Built-in meshes, mesh edits and bounds.
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

namespace hw::render {
namespace {

struct BuiltinCase {
    const char* name;
    // A zero skips the matching count check in the test, so such a shape is held to its size,
    // attribute counts and winding only.
    std::size_t vertices;  // 0: not checked
    std::size_t triangles;
    // Full edge lengths of the bounds, not half extents; a flat shape has 0 on one axis.
    Vec3 size;
};

class BuiltinMesh : public ::testing::TestWithParam<BuiltinCase> {};

TEST_P(BuiltinMesh, SizeAndOutwardWinding) {
    const BuiltinCase& c = GetParam();
    auto mesh = Mesh::createBuiltin(c.name);
    ASSERT_NE(mesh, nullptr);
    if (c.vertices) {
        EXPECT_EQ(mesh->vertexCount(), c.vertices);
    }
    if (c.triangles) {
        // Three indices make a triangle, so the plane's 200 triangles need 600 entries.
        EXPECT_EQ(mesh->triangles().size(), c.triangles * 3);
    }
    EXPECT_TRUE(glm::all(glm::epsilonEqual(mesh->bounds().size(), c.size, 1e-4f)));
    EXPECT_EQ(mesh->normals().size(), mesh->vertexCount());
    EXPECT_EQ(mesh->uv().size(), mesh->vertexCount());
    // Every triangle faces the way its vertex normals point: the winding rule of mesh.h.
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& t = mesh->triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        // For corners (0,0,0), (0,1,0), (1,0,0) the product is (0,0,-1), so that order faces along
        // -z.
        const Vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // Strictly above zero also refuses a triangle with no area, whose cross product is the
        // zero vector.
        ASSERT_GT(glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0) << "triangle " << i / 3;
    }
}

// The cube's 24 vertices are four for each of its six faces, and the plane's 121 are an 11 x 11
// grid with two triangles in each of 100 cells. "Quad" here and "quad" in the next test must both
// be found, so the case of a name does not matter.
INSTANTIATE_TEST_SUITE_P(Shapes, BuiltinMesh,
                         ::testing::Values(BuiltinCase{"cube", 24, 12, Vec3(1)},
                                           BuiltinCase{"Quad", 4, 2, Vec3(1, 1, 0)},
                                           BuiltinCase{"plane", 121, 200, Vec3(10, 0, 10)},
                                           BuiltinCase{"sphere", 0, 0, Vec3(1)},
                                           BuiltinCase{"capsule", 0, 0, Vec3(1, 2, 1)},
                                           BuiltinCase{"cylinder", 0, 0, Vec3(1, 2, 1)},
                                           BuiltinCase{"torus", 0, 0, Vec3(1.3f, 0.3f, 1.3f)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, QuadFacesTheCameraLookingAlongZ) {
    auto quad = Mesh::createBuiltin("quad");
    for (const Vec3& n : quad->normals()) EXPECT_EQ(n, Vec3(0, 0, -1));
    // An unknown name gives null rather than an exception.
    EXPECT_EQ(Mesh::createBuiltin("teapot"), nullptr);
}

TEST(Mesh, RejectsBadTrianglesAndAttributes) {
    Mesh m;
    m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_THROW(m.setTriangles({0, 1}), std::invalid_argument);
    // With three vertices the highest valid index is 2.
    EXPECT_THROW(m.setTriangles({0, 1, 3}), std::invalid_argument);
    EXPECT_THROW(m.setTriangles({0, -1, 2}), std::invalid_argument);
    EXPECT_THROW(m.setUV({{0, 0}}), std::invalid_argument);
    m.setTriangles({0, 2, 1});
    EXPECT_EQ(m.bounds().size(), Vec3(1, 1, 0));
    // Fewer vertices than the triangles use.
    EXPECT_THROW(m.setVertices({{0, 0, 0}}), std::invalid_argument);
    // A refused call leaves the old vertices in place, so the triangles still point at existing
    // ones.
    EXPECT_EQ(m.vertexCount(), 3u);
}

TEST(Mesh, EditsBumpTheVersionAndDropStaleAttributes) {
    Mesh m;
    m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m.setUV({{0, 0}, {1, 0}, {0, 1}});
    // Taken after both setters, so the later increase can only come from the second setVertices.
    const auto v = m.version();
    m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    EXPECT_GT(m.version(), v);
    // Three coordinates cannot serve four vertices, so they are dropped instead of kept at the
    // wrong length.
    EXPECT_TRUE(m.uv().empty());
    m.setTriangles({0, 2, 1, 1, 2, 3});
    m.recalculateNormals();
    for (const Vec3& n : m.normals()) EXPECT_TRUE(math::approxEqual(n, Vec3(0, 0, -1)));
    auto copy = m.clone();
    copy->clear();
    EXPECT_EQ(m.vertexCount(), 4u);
}

TEST(Bounds, TransformedBoxContainsTheTurnedCorners) {
    const Bounds b(Vec3(0), Vec3(2, 2, 2));
    // The right-hand factor applies first: the box turns about its own centre, then moves.
    const Mat4 m = glm::translate(Mat4(1), Vec3(5, 0, 0)) * glm::mat4_cast(math::euler(0, 45, 0));
    const Bounds w = b.transformed(m);
    // The half size is 1, and a 45 degree turn about y gives cos 45 + sin 45 = 1.414 along x,
    // while y keeps its 1.
    EXPECT_NEAR(w.extents.x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(w.extents.y, 1, 1e-5f);
    EXPECT_EQ(w.center, Vec3(5, 0, 0));
}

}  // namespace
}  // namespace hw::render
