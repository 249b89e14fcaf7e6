// Rotate and scale drags: degrees per pixel, spreading, local scale, world-axis scale baked
// into the mesh, a gesture's result whatever its number of frames, and the zero-scale clamp.

#include "gizmo/world_axis_scale.h"
#include "gizmo_fixture.h"

#include <cmath>
#include <string>

namespace hw::gizmo::test {
namespace {

class RotateScale : public GizmoScene {
protected:
    RotateScale() : g(makeGizmo()) {}
    // The gizmo in `mode` with the given cubes selected.
    gizmoScript& gizmoWith(GizmoMode mode, std::initializer_list<SceneObject*> objects) {
        g.type = mode;
        for (SceneObject* o : objects) sel(*o).selected = true;
        frame(2);  // the gizmo moves to the selection, then lays its handles out from there
        return g;
    }
    // A cube turned 45 degrees about y, selected in scale mode with `scales` on, its handles
    // laid out (along its own axes in local control).
    SceneObject& turnedCubeToScale(bool local) {
        SceneObject& a = cube("A", Vec3(0, 0, 0));
        a.transform().setLocalEulerAngles(Vec3(0, 45, 0));
        gizmoWith(GizmoMode::Scale, {&a});
        g.scales = true;
        g.localControl = local;
        frame(2);
        return a;
    }
    gizmoScript& g;
};

TEST_F(RotateScale, ThirtyPixelsTurnThirtyDegrees) {
    SceneObject& a = cube("A", Vec3(0, 0, 0));
    SceneObject& b = cube("B", Vec3(1, 0, 0));
    gizmoWith(GizmoMode::Rotate, {&a, &b});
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
    gizmoWith(GizmoMode::Scale, {&a, &b});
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
    gizmoWith(GizmoMode::Scale, {&a});
    g.scales = true;
    g.localControl = true;
    drag(g.middleScale->transform().position(), Vec2(50, 0));
    EXPECT_TRUE(math::approxEqual(a.transform().localScale(), Vec3(2)));
    // Dragging far back never takes the scale through zero.
    drag(g.middleScale->transform().position(), Vec2(-400, -400));
    const Vec3 s = a.transform().localScale();
    EXPECT_FLOAT_EQ(s.x, kMinScale);
    EXPECT_TRUE(math::isFinite(Vec3(a.transform().localToWorldMatrix()[0])));
    EXPECT_TRUE(math::isFinite(a.transform().inverseTransformPoint(Vec3(1))));
}

TEST_F(RotateScale, WorldAxisScaleTurnsATurnedCubeIntoARhombus) {
    SceneObject& a = cube("A", Vec3(0, 0, 0));
    a.transform().setLocalEulerAngles(Vec3(0, 45, 0));
    const render::Mesh& before = *a.getComponent<render::MeshFilter>()->sharedMesh();
    std::vector<Vec3> world;
    for (const Vec3& v : before.vertices()) world.push_back(a.transform().transformPoint(v));
    gizmoWith(GizmoMode::Scale, {&a});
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

// The extent along each world axis of an object's mesh, as drawn.
Vec3 worldExtent(const SceneObject& o) {
    Bounds b;
    bool first = true;
    for (const Vec3& v : o.getComponent<render::MeshFilter>()->sharedMesh()->vertices()) {
        const Vec3 w = o.transform().transformPoint(v);
        if (first) b = Bounds(w, Vec3(0));
        b.encapsulate(w);
        first = false;
    }
    return b.size();
}

// One scale gesture of 100 px spread over a number of frames: the result is that of its
// travel alone (x 3 = 1 + 100 / 50), whether baked along a world axis or added to the local
// scale.
struct GestureCase {
    const char* name;
    bool local;
    int frames;
};

class ScaleGesture : public RotateScale, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(ScaleGesture, DependsOnlyOnThePointersTravel) {
    const GestureCase& c = GetParam();
    SceneObject& a = turnedCubeToScale(c.local);
    const Vec3 before = worldExtent(a);
    drag(along(g.xScale, 0.8f), Vec2(60, 40), c.frames);
    if (c.local) {
        EXPECT_TRUE(math::approxEqual(a.transform().localScale(), Vec3(3, 1, 1)));
        return;
    }
    const Vec3 after = worldExtent(a);
    EXPECT_NEAR(after.x, before.x * 3, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);
    EXPECT_NEAR(after.z, before.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Frames, ScaleGesture,
                         ::testing::Values(GestureCase{"WorldInOneFrame", false, 1},
                                           GestureCase{"WorldInFour", false, 4},
                                           GestureCase{"WorldInTwenty", false, 20},
                                           GestureCase{"LocalInTwenty", true, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// A long drag towards zero on the x and the uniform handle, along world axes and local ones:
// at every frame each axis of the object's scale and of the pivot's stays at least kMinScale
// from 0, and the object, its mesh and the pivot stay finite.
struct ShrinkCase {
    const char* name;
    bool local;
    bool uniform;
};

class ScaleShrink : public RotateScale, public ::testing::WithParamInterface<ShrinkCase> {};

TEST_P(ScaleShrink, NoScaleAxisComesNearerThanTheMinimumToZero) {
    const ShrinkCase& c = GetParam();
    SceneObject& a = turnedCubeToScale(c.local);
    const Vec2 from =
        screenOf(c.uniform ? g.middleScale->transform().position() : along(g.xScale, 0.8f));
    pointTo(from);
    pointTo(from);
    button(true);
    ASSERT_TRUE(g.selected);
    auto wellAway = [](const Vec3& s) {
        for (int k = 0; k < 3; ++k) {
            if (!(std::abs(s[k]) >= kMinScale * 0.999f)) return false;
        }
        return true;
    };
    for (int i = 1; i <= 30; ++i) {
        pointTo(from - Vec2(40.0f * float(i), 0));
        const Transform& t = a.transform();
        ASSERT_TRUE(wellAway(t.localScale())) << "frame " << i;
        ASSERT_TRUE(wellAway(g.par->transform().localScale())) << "frame " << i;
        ASSERT_TRUE(math::isFinite(Vec3(t.worldToLocalMatrix()[0]))) << "frame " << i;
        for (const Vec3& v : a.getComponent<render::MeshFilter>()->sharedMesh()->vertices()) {
            ASSERT_TRUE(math::isFinite(t.transformPoint(v))) << "frame " << i;
        }
    }
    button(false);
    EXPECT_EQ(g.par->transform().localScale(), Vec3(1));
}

INSTANTIATE_TEST_SUITE_P(Handles, ScaleShrink,
                         ::testing::Values(ShrinkCase{"WorldX", false, false},
                                           ShrinkCase{"WorldUniform", false, true},
                                           ShrinkCase{"LocalX", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hw::gizmo::test
