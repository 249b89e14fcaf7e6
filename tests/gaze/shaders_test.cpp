// Pixel probes of the gaze module's shaders: the reticle dot and ring on the "Reticle" layer,
// the outline and the radial fill.

#include "gaze/register_module.h"
#include "platform/io/type_registry.h"
#include "platform/render/gl/gl_fixture.h"
#include "platform/render/sorting_layers.h"

#include <cstdint>
#include <vector>

namespace hw::gaze::test {
namespace {

using namespace gl::test;

TEST(GazeShaders, DeclareTheParametersTheToolsWrite) {
    io::Registry registry;
    gaze::registerModule(registry);
    struct Case {
        const char* shader;
        std::vector<const char*> properties;
    };
    for (const Case& c : std::vector<Case>{
             {"hoverweb/Reticle Dot",
              {"_Diameter", "_DistanceInMeters", "_Color", "_Dwell", "_DwellColor"}},
             {"hoverweb/Reticle Ring",
              {"_InnerDiameter", "_OuterDiameter", "_DistanceInMeters", "_Dwell", "_DwellColor"}},
             {"hoverweb/Outline Only", {"_Outline", "_OutlineColor", "_zDepthOffset"}},
             {"hoverweb/Radial Cutout", {"_Cutoff"}}}) {
        const render::Shader* s = render::Shader::find(c.shader);
        ASSERT_NE(s, nullptr) << c.shader;
        for (const char* p : c.properties) EXPECT_TRUE(s->hasProperty(p)) << c.shader << " " << p;
    }
    // The reticles draw over the scene's layer.
    const auto reticle = render::SortingLayers::idOf("Reticle");
    ASSERT_TRUE(reticle);
    EXPECT_GT(render::SortingLayers::order(*reticle), render::SortingLayers::order(0));
}

// --- reticles ---

class ReticleTest : public GlSceneTest {
protected:
    static constexpr Rgba kWhite{255, 255, 255, 255};

    void SetUp() override {
        GlSceneTest::SetUp();
        gaze::registerModule(io::Registry::of(engine));
        // The gazed target: a grey cube 2 m ahead, nearer than the reticle's default 10 m.
        shape("Target", "cube", {0, 0, 2}, "Unlit/Color", Color::gray());
    }

    // The reticle on a child of the camera with zero offset, on the "Reticle" layer.
    render::Material& reticle(const std::string& shader, std::vector<Vec3> vertices,
                              std::vector<std::int32_t> triangles) {
        SceneObject& o = engine.createObject("Reticle", &camera->transform());
        auto mesh = std::make_unique<render::Mesh>();
        mesh->setVertices(std::move(vertices));
        mesh->setTriangles(std::move(triangles));
        o.addComponent<render::MeshFilter>().setMesh(std::move(mesh));
        auto& r = o.addComponent<render::MeshRenderer>();
        r.setMaterial(render::Material::withShader(shader)).setColor(Color::white());
        r.setSortingLayerName("Reticle");
        return *r.sharedMaterial();
    }

    int countWhite(const render::Texture& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                n += near(pixelAt(image, x, y), kWhite, 8) ? 1 : 0;
        }
        return n;
    }
};

// The dot's unit template: centre (0, 0, 1) and n rim vertices (sin, cos, 1).
void dotMesh(int n, std::vector<Vec3>& v, std::vector<std::int32_t>& t) {
    v = {{0, 0, 1}};
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831855f * float(i) / float(n);
        v.emplace_back(std::sin(a), std::cos(a), 1);
    }
    t.assign(std::size_t(3 * (n + 1)), 0);
    for (int i = 1; i <= n; ++i) {
        t[std::size_t(3 * (i - 1))] = 0;
        t[std::size_t(3 * (i - 1) + 1)] = i;
        t[std::size_t(3 * (i - 1) + 2)] = i == n ? 1 : i + 1;
    }
}

TEST_F(ReticleTest, DotGrowsOverAnInteractiveTarget) {
    std::vector<Vec3> v;
    std::vector<std::int32_t> t;
    dotMesh(20, v, t);
    render::Material& m = reticle("hoverweb/Reticle Dot", v, t);

    // At rest on a non-interactive object: diameter factor 0, nothing drawn.
    m.setFloat("_Diameter", 0);
    m.setFloat("_DistanceInMeters", 2);
    auto rest = frame();
    EXPECT_EQ(countWhite(*rest), 0);

    // On an interactive target 2 m away: 2 x tan(2 degrees) per metre, over the target it
    // sits on (it is drawn at the target's own distance, over the scene).
    m.setFloat("_Diameter", 2 * std::tan(2 * math::kDeg2Rad));
    auto grown = frame();
    // Diameter 0.0698 m at 2 m: radius 0.0698 / 2 / tan(30 degrees) x 80 px = 4.8 px. The
    // white ring runs from 0.6 to 0.88 of it.
    const float radius =
        0.5f * 2 * std::tan(2 * math::kDeg2Rad) / std::tan(30 * math::kDeg2Rad) * (kHeight / 2.0f);
    const float ring = math::kPi * radius * radius * (0.88f * 0.88f - 0.6f * 0.6f);
    EXPECT_NEAR(countWhite(*grown), ring, 12);

    // The same angle at any distance covers the same screen size.
    m.setFloat("_DistanceInMeters", 8);
    EXPECT_NEAR(countWhite(*frame()), ring, 12);
}

// The dot leaves what it points at in sight, shows on light and dark backgrounds by its dark
// edges, and a dwell under way fills its ring clockwise from the top.
TEST_F(ReticleTest, DotIsAnOpenRingWithDarkEdgesThatFillsWithTheDwell) {
    std::vector<Vec3> v;
    std::vector<std::int32_t> t;
    dotMesh(64, v, t);
    render::Material& m = reticle("hoverweb/Reticle Dot", v, t);
    m.setFloat("_DistanceInMeters", 2);
    m.setFloat("_Diameter", 0.5f);  // radius 0.25 / tan(30 degrees) x 80 px = 34.6 px
    m.setFloat("_Dwell", 0.5f);
    const auto image = frame();
    const int cx = kWidth / 2, cy = kHeight / 2;
    const Rgba grey = bytes(Color::gray());
    const Rgba dwell = bytes(m.getColor("_DwellColor"));
    EXPECT_TRUE(near(pixelAt(*image, cx, cy), grey, 8));          // the target, not covered
    EXPECT_TRUE(near(pixelAt(*image, cx + 25, cy), dwell, 12));   // right: filled
    EXPECT_TRUE(near(pixelAt(*image, cx - 25, cy), kWhite, 12));  // left: not yet
    const Rgba edge = pixelAt(*image, cx - 32, cy);               // dark over grey
    EXPECT_LT(edge[0] + edge[1] + edge[2], 3 * 60) << toString(edge);
}

TEST_F(ReticleTest, RingDrawsBetweenItsInnerAndOuterDiameters) {
    const int n = 20;
    std::vector<Vec3> v;
    for (int j = 0; j <= n; ++j) {
        const float a = 6.2831855f * float(j) / float(n);
        v.emplace_back(std::sin(a), std::cos(a), 0);
        v.emplace_back(std::sin(a), std::cos(a), 1);
    }
    std::vector<std::int32_t> t(std::size_t(6 * (n + 1)), 0);
    for (int k = 0; k < n; ++k) {
        const int b = 2 * k;
        const std::int32_t tri[6] = {b + 1, b, b + 2, b + 1, b + 2, b + 3};
        std::copy(tri, tri + 6, t.begin() + 6 * k);
    }
    render::Material& m = reticle("hoverweb/Reticle Ring", v, t);
    // At 2 m: inner diameter 0.2 m (radius 0.1 m), outer 0.4 m (radius 0.2 m).
    m.setFloat("_DistanceInMeters", 2);
    m.setFloat("_InnerDiameter", 0.2f);
    m.setFloat("_OuterDiameter", 0.4f);
    auto image = frame();
    EXPECT_FALSE(near(probe(*image, {0, 0, 2}), kWhite, 8));     // the hole
    EXPECT_TRUE(near(probe(*image, {0, 0.15f, 2}), kWhite, 8));  // on the ring
    EXPECT_TRUE(near(probe(*image, {0.15f, 0, 2}), kWhite, 8));
    EXPECT_FALSE(near(probe(*image, {0, 0.25f, 2}), kWhite, 8));  // outside
    // Dark edges inside and outside the white, so it shows over a white page too.
    for (const Vec3& edge : {Vec3(0, 0.105f, 2), Vec3(0, 0.195f, 2)}) {
        const Rgba p = probe(*image, edge);
        EXPECT_LT(p[0] + p[1] + p[2], 3 * 60) << toString(p);
    }
    // A dwell half done: the right half in the dwell colour.
    m.setFloat("_Dwell", 0.5f);
    const auto dwelling = frame();
    EXPECT_TRUE(near(probe(*dwelling, {0.15f, 0, 2}), bytes(m.getColor("_DwellColor")), 12));
    EXPECT_TRUE(near(probe(*dwelling, {-0.15f, 0, 2}), kWhite, 8));
}

// --- outline, radial fill, wireframe ---

TEST_F(GlSceneTest, OutlineShowsARimOfItsWidthAroundTheObject) {
    gaze::registerModule(io::Registry::of(engine));
    shape("Cube", "cube", {0, 0, 3}, "Unlit/Color", Color::red());
    SceneObject& outline = engine.createObject("Cube_Outline");
    outline.transform().setPosition({0, 0, 3});
    outline.addComponent<render::MeshFilter>().setMesh(render::Mesh::createBuiltin("cube"));
    auto& r = outline.addComponent<render::MeshRenderer>();
    render::Material& m = r.setMaterial(render::Material::withShader("hoverweb/Outline Only"));
    m.setColor("_OutlineColor", Color::green());
    const Vec3 justOutside{0.55f, 0, 3 - 0.5f};  // 5 cm right of the cube's front right edge

    m.setFloat("_Outline", 0);
    auto none = frame();
    EXPECT_TRUE(near(probe(*none, {0, 0, 2.5f}), {255, 0, 0, 255}, 1));
    EXPECT_TRUE(near(probe(*none, justOutside), bytes(kBackground), 1));

    m.setFloat("_Outline", 0.1f);
    auto rim = frame();
    EXPECT_TRUE(near(probe(*rim, {0, 0, 2.5f}), {255, 0, 0, 255}, 1));  // inside stays
    EXPECT_TRUE(near(probe(*rim, justOutside), {0, 255, 0, 255}, 1));
    EXPECT_TRUE(near(probe(*rim, {0.75f, 0, 2.5f}), bytes(kBackground), 1));  // beyond the rim
}

TEST_F(GlSceneTest, RadialCutoutFillsClockwiseFromTheTop) {
    gaze::registerModule(io::Registry::of(engine));
    render::MeshRenderer& r =
        shape("Radial", "quad", {0, 0, 1}, "hoverweb/Radial Cutout", Color::green());
    r.transform().setLocalScale(Vec3(0.6f));
    render::Material& m = *r.sharedMaterial();
    const Vec3 topRight{0.15f, 0.15f, 1}, bottomRight{0.15f, -0.15f, 1},
        bottomLeft{-0.15f, -0.15f, 1}, topLeft{-0.15f, 0.15f, 1};

    m.setFloat("_Cutoff", 0);
    auto empty = frame();
    for (const Vec3& p : {topRight, bottomRight, bottomLeft, topLeft}) {
        EXPECT_TRUE(near(probe(*empty, p), bytes(kBackground), 1));
    }
    m.setFloat("_Cutoff", 0.3f);  // twelve o'clock to a little past three
    auto part = frame();
    EXPECT_TRUE(near(probe(*part, topRight), {0, 255, 0, 255}, 1));
    EXPECT_TRUE(near(probe(*part, bottomRight), bytes(kBackground), 1));
    EXPECT_TRUE(near(probe(*part, topLeft), bytes(kBackground), 1));
    m.setFloat("_Cutoff", 1);
    auto full = frame();
    for (const Vec3& p : {topRight, bottomRight, bottomLeft, topLeft}) {
        EXPECT_TRUE(near(probe(*full, p), {0, 255, 0, 255}, 1));
    }
}

}  // namespace
}  // namespace hw::gaze::test
