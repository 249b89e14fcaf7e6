// The dot and ring reticles: meshes, registration, gaze targets and the size animation.

#include "gaze/nvr_reticle_dot.h"
#include "gaze/nvr_reticle_ring.h"
#include "gaze/reticle_mesh.h"
#include "gaze_fixture.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sorting_layers.h"

#include <cmath>

namespace hw::gaze::test {
namespace {

// Checks the dot and ring reticles from their generated meshes to the values they write into their
// materials. The fixture hangs a reticle under the camera and steps once so that its start-up has
// run. Most tests then hand it a gaze target directly, step until the size animation has settled,
// and compare fields with shader properties. Diameters are worked out as 2 x tan(angle) for one
// metre of distance. Enabling order matters to the pointer test, since the latest reticle enabled
// becomes the engine's gaze pointer.
TEST(ReticleMesh, DotIsAFanFromTheTopRunningTowardsPlusX) {
    const auto dot = makeDotMesh(20);
    // One centre and 20 rim vertices make 21. The index array has 3 x (20 + 1) = 63 entries, one
    // triangle more than the fan needs.
    ASSERT_EQ(dot->vertexCount(), 21u);
    ASSERT_EQ(dot->triangles().size(), 63u);
    EXPECT_EQ(dot->vertices()[0], Vec3(0, 0, 1));
    EXPECT_TRUE(math::approxEqual(dot->vertices()[1], Vec3(0, 1, 1)));
    EXPECT_GT(dot->vertices()[2].x, 0);
    const auto& t = dot->triangles();
    EXPECT_EQ((std::vector<int>(t.begin(), t.begin() + 3)), (std::vector<int>{0, 1, 2}));
    // Entries 57 to 59 are the twentieth triangle, which wraps back to rim vertex 1. The spare
    // triangle after it is all zeros and so covers no area.
    EXPECT_EQ((std::vector<int>(t.begin() + 57, t.end())), (std::vector<int>{0, 20, 1, 0, 0, 0}));
}

TEST(ReticleMesh, RingPairsInnerAndOuterEdgesAndClosesOnItself) {
    const auto ring = makeRingMesh(20);
    // The starting pair is repeated at the end to close the ring, so 20 segments take 21 pairs, or
    // 42 vertices. The 6 x 21 = 126 indices leave six spare ones, all zero.
    ASSERT_EQ(ring->vertexCount(), 42u);
    ASSERT_EQ(ring->triangles().size(), 126u);
    const auto& v = ring->vertices();
    EXPECT_EQ(v[0].z, 0);
    EXPECT_EQ(v[1].z, 1);
    EXPECT_TRUE(math::approxEqual(v[40], v[0]));
    const auto& t = ring->triangles();
    EXPECT_EQ((std::vector<int>(t.begin(), t.begin() + 6)), (std::vector<int>{1, 0, 2, 1, 2, 3}));
    EXPECT_EQ((std::vector<int>(t.end() - 6, t.end())), (std::vector<int>(6, 0)));
}

class Reticles : public GazeTest {
protected:
    // The renderer and its material must be in place before the step, because start-up looks for
    // them. Passing false leaves them out for the bare case.
    template <class R>
    R& reticle(const char* shader, bool withRenderer = true) {
        SceneObject& o = engine.createObject(shader, &camera->transform());
        if (withRenderer) {
            o.addComponent<render::MeshRenderer>().setMaterial(
                render::Material::withShader(shader));
        }
        R& r = o.addComponent<R>();
        step();
        return r;
    }
    NvrReticleDot& dot() { return reticle<NvrReticleDot>("hoverweb/Reticle Dot"); }
    NvrReticleRing& ring() { return reticle<NvrReticleRing>("hoverweb/Reticle Ring"); }
    Vec3 ahead(float metres) const { return camera->transform().forward() * metres; }
};

TEST_F(Reticles, StartUpBuildsTheMeshAndPutsTheRendererOnTheReticleLayer) {
    NvrReticleDot& d = dot();
    EXPECT_EQ(d.getComponent<render::MeshFilter>()->sharedMesh()->vertexCount(), 21u);
    auto* renderer = d.getComponent<render::MeshRenderer>();
    EXPECT_EQ(renderer->sortingLayerName(), "Reticle");
    EXPECT_EQ(d.materialComp.get(), renderer->material().get());
    EXPECT_EQ(d.materialComp->renderQueueOverride(), -1);
    EXPECT_EQ(NvrGazeInputModule::gazePointer(engine), &d);
}

TEST_F(Reticles, DotOverSomethingClickableTwoMetresAway) {
    NvrReticleDot& d = dot();
    d.SetGazeTarget(ahead(2), true);
    step(200);
    EXPECT_NEAR(d.reticleDistanceInMeters, 2, 1e-4f);
    // 2 x tan(2 degrees) = 0.06984. The dot's material receives this per-metre figure unscaled,
    // with the distance beside it.
    EXPECT_NEAR(d.reticleDiameter, 0.06984f, 1e-4f);
    EXPECT_NEAR(d.materialComp->getFloat("_Diameter"), 0.06984f, 1e-4f);
    EXPECT_NEAR(d.materialComp->getFloat("_DistanceInMeters"), 2, 1e-4f);
    d.OnGazeExit(camera, d.gameObject());
    // The distance goes back to the dot's 12 m limit at once, while the diameter shrinks over the
    // following frames.
    EXPECT_EQ(d.reticleDistanceInMeters, 12);
    step();
    EXPECT_LT(d.reticleDiameter, 0.06984f);
    step(200);
    EXPECT_NEAR(d.reticleDiameter, 0, 1e-4f);
}

TEST_F(Reticles, DotOverSomethingPlainShrinksToNothingAtItsDistance) {
    NvrReticleDot& d = dot();
    // The dot is grown first, so the zero at the end has to come from shrinking.
    d.SetGazeTarget(ahead(2), true);
    step(100);
    d.SetGazeTarget(ahead(3), false);
    step(200);
    EXPECT_NEAR(d.reticleDistanceInMeters, 3, 1e-4f);
    EXPECT_NEAR(d.reticleDiameter, 0, 1e-4f);
}

TEST_F(Reticles, RingOverSomethingClickableThreeMetresAway) {
    NvrReticleRing& r = ring();
    r.SetGazeTarget(ahead(3), true);
    step(200);
    EXPECT_NEAR(r.reticleInnerDiameter, 0.019636f, 1e-5f);
    EXPECT_NEAR(r.reticleOuterDiameter, 0.026183f, 1e-5f);
    // Unlike the dot, the ring writes its diameters already multiplied by the distance: 0.026183 x
    // 3 = 0.07855.
    EXPECT_NEAR(r.materialComp->getFloat("_OuterDiameter"), 0.07855f, 1e-4f);
    EXPECT_NEAR(r.materialComp->getFloat("_InnerDiameter"), 3 * 0.019636f, 1e-4f);
    r.OnGazeExit(nullptr, r.gameObject());
    EXPECT_EQ(r.reticleDistanceInMeters, 10);
    EXPECT_EQ(r.reticleOuterAngle, 0.5f);
}

struct RangeCase {
    const char* name;
    float target;
    bool hide;
    float dotDistance;
    float ringDistance;
    bool dotHidden;
};

class ReticleRange : public Reticles, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ReticleRange, DistancesAreKeptWithinTheirLimits) {
    const RangeCase& c = GetParam();
    NvrReticleDot& d = dot();
    d.hideReticleAfterMaxDistance = c.hide;
    d.SetGazeTarget(ahead(c.target), true);
    step(200);
    EXPECT_NEAR(d.materialComp->getFloat("_DistanceInMeters"), c.dotDistance, 1e-4f);
    EXPECT_EQ(d.reticleDiameter < 1e-4f, c.dotHidden);
    d.gameObject().setActive(false);
    NvrReticleRing& r = ring();
    r.SetGazeTarget(ahead(c.target), false);
    step();
    EXPECT_NEAR(r.materialComp->getFloat("_DistanceInMeters"), c.ringDistance, 1e-4f);
}

// A target at 0.2 m is moved out to 0.45 m for both reticles; one at 20 m is brought in to 12 m
// for the dot and 10 m for the ring. Hiding takes only the dot's diameter to zero, and its
// distance is still written as 12.
INSTANTIATE_TEST_SUITE_P(Cases, ReticleRange,
                         ::testing::Values(RangeCase{"Near", 0.2f, false, 0.45f, 0.45f, false},
                                           RangeCase{"Far", 20, false, 12, 10, false},
                                           RangeCase{"FarHidden", 20, true, 12, 10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Reticles, TheLastEnabledReticleIsTheGazePointer) {
    NvrReticleDot& d = dot();
    NvrReticleRing& r = ring();
    EXPECT_EQ(NvrGazeInputModule::gazePointer(engine), &r);
    d.setEnabled(false);
    EXPECT_EQ(NvrGazeInputModule::gazePointer(engine), &r);
    r.setEnabled(false);
    EXPECT_EQ(NvrGazeInputModule::gazePointer(engine), nullptr);
}

TEST_F(Reticles, AVeryLongFrameJumpsStraightToTheTarget) {
    NvrReticleDot& d = dot();
    d.SetGazeTarget(ahead(2), true);
    // A single 0.2 s frame must land on the full size without overshooting it, where the other
    // tests take many short steps.
    engine.step(0.2f);
    EXPECT_NEAR(d.reticleDiameter, 2 * std::tan(2 * math::kDeg2Rad), 1e-6f);
}

TEST_F(Reticles, PointerRadiiUseTheFullGrowthAngle) {
    float inner = 1, outer = 0;
    dot().GetPointerRadius(inner, outer);
    EXPECT_EQ(inner, 0);
    // The pointer radius uses 4 degrees, about 0.1399, twice the angle of the dot as drawn over a
    // clickable object.
    EXPECT_NEAR(outer, 2 * std::tan(4 * math::kDeg2Rad), 1e-6f);
    ring().GetPointerRadius(inner, outer);
    EXPECT_NEAR(outer, 0.052371845f, 1e-7f);
}

TEST_F(Reticles, TheGazeModuleSizesTheDotByWhatItLooksAt) {
    SceneObject& a = box("A", {0, 0, 2.25f});
    recorder(a);
    NvrReticleDot& d = dot();
    step(100);
    // The distance follows the point that was hit, 0.25 m in front of the box's centre at 2.25 m.
    // No target is set by hand here.
    EXPECT_NEAR(d.reticleDistanceInMeters, 2, 0.01f);
    EXPECT_NEAR(d.reticleDiameter, 0.06984f, 1e-4f);
}

struct SegmentCase {
    const char* name;
    int segments;
    std::size_t vertices;
};

class BadSegments : public Reticles, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(BadSegments, AreClampedAndLogged) {
    SceneObject& o = engine.createObject("Reticle", &camera->transform());
    o.addComponent<render::MeshRenderer>().setMaterial(
        render::Material::withShader("hoverweb/Reticle Ring"));
    auto& r = o.addComponent<NvrReticleRing>();
    // The count is set after the component is added but before the first step, which is when
    // start-up builds the mesh from it.
    r.reticleSegments = GetParam().segments;
    step(2);
    EXPECT_EQ(o.getComponent<render::MeshFilter>()->sharedMesh()->vertexCount(),
              GetParam().vertices);
    EXPECT_EQ(engine.log().countContaining("is outside 3 to 4096"), 1u);
    for (const Vec3& v : o.getComponent<render::MeshFilter>()->sharedMesh()->vertices()) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    }
}

// A ring of n segments has 2 x (n + 1) vertices. Zero and -7 become 3 segments and give 8; two
// thousand million becomes 4096 and gives 8194.
INSTANTIATE_TEST_SUITE_P(Cases, BadSegments,
                         ::testing::Values(SegmentCase{"Zero", 0, 8},
                                           SegmentCase{"Negative", -7, 8},
                                           SegmentCase{"Huge", 2000000000, 8194}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Reticles, WithoutARendererNothingIsWrittenAndNothingBreaks) {
    NvrReticleDot& d = reticle<NvrReticleDot>("Bare", false);
    d.SetGazeTarget(ahead(2), true);
    step(5);
    EXPECT_FALSE(d.materialComp);
    // The message appears once although six frames have run, so it is not repeated each frame.
    EXPECT_EQ(engine.log().countContaining("has no renderer"), 1u);
}

}  // namespace
}  // namespace hw::gaze::test
