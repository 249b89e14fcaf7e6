// Pixel probes of the shaders the behaviours rely on: page textures, the window's appearance
// parameters, the reticles, the outline, the radial fill and the wireframe multiply.

#include "gl_fixture.h"

#include "platform/render/line_renderer.h"
#include "platform/render/sorting_layers.h"

#include <cstdint>
#include <vector>

namespace hw::gl::test {
namespace {

// A 2 x 2 image: top row red, green; bottom row blue, white.
std::unique_ptr<render::Texture> quadrants(const std::array<Rgba, 4>& colors) {
    auto t = std::make_unique<render::Texture>(2, 2);
    std::vector<std::uint8_t> px;
    for (const Rgba& c : colors)
        px.insert(px.end(),
                  {std::uint8_t(c[0]), std::uint8_t(c[1]), std::uint8_t(c[2]), std::uint8_t(c[3])});
    t->replacePixels(2, 2, std::move(px));
    t->filterMode = render::FilterMode::Point;
    return t;
}

class SurfaceTest : public GlSceneTest {
protected:
    // A 0.6 m quad 1 m ahead showing `texture` with `shader`.
    render::Material& surface(const std::string& shader, render::Texture& texture) {
        render::MeshRenderer& r = shape("Surface", "quad", {0, 0, 1}, shader, Color::white());
        r.transform().setLocalScale(Vec3(0.6f));
        render::Material& m = *r.sharedMaterial();
        m.setMainTexture(&texture);
        return m;
    }
    // Pixels at the centres of the quad's four quarters: top left, top right, bottom left,
    // bottom right.
    std::array<Rgba, 4> quarters() {
        auto image = frame();
        return {probe(*image, {-0.15f, 0.15f, 1}), probe(*image, {0.15f, 0.15f, 1}),
                probe(*image, {-0.15f, -0.15f, 1}), probe(*image, {0.15f, -0.15f, 1})};
    }
};

TEST_F(SurfaceTest, PageTextureShowsUprightAndFollowsNewFrames) {
    const std::array<Rgba, 4> page = {
        Rgba{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    auto texture = quadrants(page);
    surface("hoverweb/Window", *texture);
    auto seen = quarters();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(seen[i], page[i], 1)) << "quarter " << i;

    // A new frame from the web backend replaces the pixels; the surface shows it next frame.
    std::vector<std::uint8_t> next(16, 0);
    for (int i = 0; i < 4; ++i) next[i * 4 + 0] = next[i * 4 + 3] = 255, next[i * 4 + 1] = 128;
    texture->replacePixels(2, 2, std::move(next));
    seen = quarters();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(seen[i], {255, 128, 0, 255}, 1)) << i;
}

struct WindowCase {
    const char* name;
    float hue, brightness, contrast, saturation;
    std::array<Rgba, 4> input, expected;
};

class WindowShaderTest : public SurfaceTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowShaderTest, AppearanceParameters) {
    const WindowCase& c = GetParam();
    auto texture = quadrants(c.input);
    render::Material& m = surface("hoverweb/Window", *texture);
    m.setFloat("_Alpha", 0);
    m.setFloat("_Hue", c.hue);
    m.setFloat("_Brightness", c.brightness);
    m.setFloat("_Contrast", c.contrast);
    m.setFloat("_Saturation", c.saturation);
    const auto seen = quarters();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(seen[i], c.expected[i], 1)) << "quarter " << i;
}

const std::array<Rgba, 4> kPage = {
    Rgba{200, 30, 90, 255}, {17, 140, 250, 255}, {128, 128, 128, 255}, {255, 251, 3, 255}};
const std::array<Rgba, 4> kRed = {
    Rgba{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};

INSTANTIATE_TEST_SUITE_P(
    Sliders, WindowShaderTest,
    ::testing::Values(
        // Every slider at 0.5: the page exactly as it is.
        WindowCase{"Neutral", 0, 0, 1.33f, 1.33f, kPage, kPage},
        // Hue slider at 0.75 (+180 degrees): red turns cyan, green magenta, blue yellow.
        WindowCase{
            "HueHalfTurn",
            180,
            0,
            1.33f,
            1.33f,
            kRed,
            {Rgba{0, 255, 255, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}, {255, 255, 0, 255}}},
        // A full turn either way is no turn.
        WindowCase{"HueFullTurnBack", -360, 0, 1.33f, 1.33f, kRed, kRed},
        // Brightness slider at 1: everything white; at 0 everything black.
        WindowCase{"Brightest",
                   0,
                   1,
                   1.33f,
                   1.33f,
                   kPage,
                   {Rgba{255, 255, 255, 255},
                    {255, 255, 255, 255},
                    {255, 255, 255, 255},
                    {255, 255, 255, 255}}},
        WindowCase{"Darkest",
                   0,
                   -1,
                   1.33f,
                   1.33f,
                   kPage,
                   {Rgba{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}}},
        // Saturation slider at 0 (0.665, half of neutral): colours halfway to grey; grey
        // stays grey.
        WindowCase{"HalfSaturation",
                   0,
                   0,
                   1.33f,
                   0.665f,
                   {Rgba{255, 0, 0, 255}, {128, 128, 128, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}},
                   {Rgba{155, 27, 27, 255}, {128, 128, 128, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}}},
        // Contrast slider at 1 (1.995, 1.5 x neutral): spread around mid grey.
        WindowCase{
            "MoreContrast",
            0,
            0,
            1.995f,
            1.33f,
            {Rgba{160, 96, 128, 255}, {64, 192, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}},
            {Rgba{176, 80, 128, 255}, {32, 224, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SurfaceTest, AlphaIsTheAmountOfTransparency) {
    const std::array<Rgba, 4> white = {
        Rgba{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
    auto texture = quadrants(white);
    render::Material& m = surface("hoverweb/Window", *texture);
    // Opacity slider at 1 writes 0: opaque.
    m.setFloat("_Alpha", 0);
    EXPECT_TRUE(near(quarters()[0], {255, 255, 255, 255}, 1));
    // Opacity slider at 0 writes 1: invisible, the background shows.
    m.setFloat("_Alpha", 1);
    EXPECT_TRUE(near(quarters()[0], bytes(kBackground), 1));
    // Halfway: half of each.
    m.setFloat("_Alpha", 0.5f);
    const Vec4 half = (Vec4(1) + kBackground.toVec4()) * 0.5f;
    EXPECT_TRUE(near(quarters()[0], bytes(Color(half.x, half.y, half.z)), 2));
}

// --- reticles ---

class ReticleTest : public GlSceneTest {
protected:
    static constexpr Rgba kWhite{255, 255, 255, 255};

    void SetUp() override {
        GlSceneTest::SetUp();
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
    EXPECT_TRUE(near(pixelAt(*grown, kWidth / 2, kHeight / 2), kWhite, 8));
    // Diameter 0.0698 m at 2 m: radius 0.0698 / 2 / tan(30 degrees) x 80 px = 4.8 px.
    const float radius =
        0.5f * 2 * std::tan(2 * math::kDeg2Rad) / std::tan(30 * math::kDeg2Rad) * (kHeight / 2.0f);
    EXPECT_NEAR(countWhite(*grown), math::kPi * radius * radius, 20);

    // The same angle at any distance covers the same screen size.
    m.setFloat("_DistanceInMeters", 8);
    EXPECT_NEAR(countWhite(*frame()), math::kPi * radius * radius, 20);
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
}

// --- outline, radial fill, wireframe ---

TEST_F(GlSceneTest, OutlineShowsARimOfItsWidthAroundTheObject) {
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

TEST_F(GlSceneTest, MultiplyDoubleWiresDoubleTheirColourTimesTheBackground) {
    camera->backgroundColor = Color(0.5f, 0.5f, 0.5f, 1);
    SceneObject& wire = engine.createObject("Wire");
    auto& line = wire.addComponent<render::LineRenderer>();
    line.setMaterial(render::Material::withShader("Particles/Multiply (Double)"));
    const Color yellow(1, 235 / 255.0f, 4 / 255.0f, 1);
    line.startColor = line.endColor = yellow;
    line.startWidth = line.endWidth = 0.2f;
    line.setPositions({{-1, 0, 3}, {1, 0, 3}});
    // 2 x colour x 0.5 grey: the wire's own colour.
    EXPECT_TRUE(near(pixelAt(*frame(), kWidth / 2, kHeight / 2), bytes(yellow), 2));
    // Over black it vanishes.
    camera->backgroundColor = Color::black();
    EXPECT_TRUE(near(pixelAt(*frame(), kWidth / 2, kHeight / 2), {0, 0, 0, 255}, 1));
}

}  // namespace
}  // namespace hw::gl::test
