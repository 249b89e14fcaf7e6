// Rotate and scale drags: degrees per pixel, spreading, local scale, world-axis scale baked
// into the mesh, and the zero-scale clamp.

#include "gizmo/world_axis_scale.h"
#include "gizmo_fixture.h"

#include <cmath>

namespace hw::gizmo::test {
namespace {

class RotateScale : public GizmoScene {
protected:
    RotateScale() : g(makeGizmo()) {}
    // The gizmo in `mode` with the given cubes selected.
    gizmoScript& gizmoWith(int mode, std::initializer_list<SceneObject*> objects) {
        g.type = mode;
        for (SceneObject* o : objects) sel(*o).selected = true;
        frame(2);  // the gizmo moves to the selection, then lays its handles out from there
        return g;
    }
    bool finite(const Vec3& v) { return std::isfinite(v.x + v.y + v.z); }
    gizmoScript& g;
};

TEST_F(RotateScale, ThirtyPixelsTurnThirtyDegrees) {
    SceneObject& a = cube("A", Vec3(0, 0, 0));
    SceneObject& b = cube("B", Vec3(1, 0, 0));
    gizmoWith(1, {&a, &b});
    const Vec3 centre = g.transform().position();
    drag(worldOf(g.xRot, Vec3(0, 0.9f, 0)), Vec2(0, 30));
    EXPECT_TRUE(math::approxEqual(a.transform().rotation(), math::angleAxis(30, Vec3(1, 0, 0))));
    frame();
    // Around the gizmo's position: the distance to it is kept.
    EXPECT_NEAR(glm::distance(b.transform().position(), centre), 0.5f, 1e-4f);

    SceneObject& c = cube("C", Vec3(3, 0, 0));
    sel(a).selected = sel(b).selected = false;
    sel(c).selected = true;
    frame(2);
    drag(worldOf(g.yRot, Vec3(0.9f, 0, 0)), Vec2(30, 0));
    EXPECT_TRUE(math::approxEqual(c.transform().rotation(), math::angleAxis(-30, Vec3(0, 1, 0))));
}

TEST_F(RotateScale, ScaleWithoutScalesOnlySpreadsPositions) {
    SceneObject& a = cube("A", Vec3(-1, 0, 0));
    SceneObject& b = cube("B", Vec3(1, 0, 0));
    gizmoWith(2, {&a, &b});
    drag(g.middleScale->transform().position(), Vec2(20, 0));
    EXPECT_EQ(a.transform().localScale(), Vec3(1));
    EXPECT_EQ(b.transform().localScale(), Vec3(1));
    EXPECT_GT(b.transform().position().x, 1);
    EXPECT_LT(a.transform().position().x, -1);

    // A single object at the centre does not move.
    SceneObject& c = cube("C", Vec3(5, 0, 0));
    sel(a).selected = sel(b).selected = false;
    sel(c).selected = true;
    frame(2);
    drag(g.middleScale->transform().position(), Vec2(20, 0));
    EXPECT_EQ(c.transform().position(), Vec3(5, 0, 0));
}

TEST_F(RotateScale, LocalScaleAddsOnePerFiftyPixels) {
    SceneObject& a = cube("A", Vec3(0, 0, 0));
    gizmoWith(2, {&a});
    g.scales = true;
    g.localControl = true;
    drag(g.middleScale->transform().position(), Vec2(50, 0));
    EXPECT_TRUE(math::approxEqual(a.transform().localScale(), Vec3(2)));
    // Dragging far back never takes the scale through zero.
    drag(g.middleScale->transform().position(), Vec2(-400, -400));
    const Vec3 s = a.transform().localScale();
    EXPECT_FLOAT_EQ(s.x, kMinScale);
    EXPECT_TRUE(finite(Vec3(a.transform().localToWorldMatrix()[0])));
    EXPECT_TRUE(finite(a.transform().inverseTransformPoint(Vec3(1))));
}

TEST_F(RotateScale, WorldAxisScaleTurnsATurnedCubeIntoARhombus) {
    SceneObject& a = cube("A", Vec3(0, 0, 0));
    a.transform().setLocalEulerAngles(Vec3(0, 45, 0));
    const render::Mesh& before = *a.getComponent<render::MeshFilter>()->sharedMesh();
    std::vector<Vec3> world;
    for (const Vec3& v : before.vertices()) world.push_back(a.transform().transformPoint(v));
    gizmoWith(2, {&a});
    g.scales = true;
    // Hover the x scale handle and drag 50 px: the pivot's x scale becomes 2.
    drag(along(g.xScale, 0.8f), Vec2(50, 0));
    const render::Mesh& after = *a.getComponent<render::MeshFilter>()->sharedMesh();
    ASSERT_EQ(after.vertexCount(), world.size());
    for (std::size_t i = 0; i < world.size(); ++i) {
        const Vec3 now = a.transform().transformPoint(after.vertices()[i]);
        const Vec3 expected(world[i].x * 2, world[i].y, world[i].z);
        EXPECT_NEAR(glm::distance(now, expected), 0, 1e-4f) << "vertex " << i;
    }
    EXPECT_EQ(g.par->transform().localScale(), Vec3(1));
    EXPECT_EQ(g.par->transform().parent(), nullptr);
}

TEST_F(RotateScale, WorldAxisScaleNeverBakesNaN) {
    SceneObject& a = cube("A", Vec3(0, 0, 0));
    SceneObject& pivot = engine.createObject("pivot");
    scaleAlongWorldAxes(a.transform(), pivot.transform(), Vec3(-5, 0, 0));
    for (const Vec3& v : a.getComponent<render::MeshFilter>()->sharedMesh()->vertices()) {
        EXPECT_TRUE(finite(a.transform().transformPoint(v)));
    }
    EXPECT_TRUE(finite(a.transform().localScale()));
    EXPECT_GT(a.transform().localScale().x, 0);
}

}  // namespace
}  // namespace hw::gizmo::test
