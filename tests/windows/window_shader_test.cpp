// Pixel probes of the window shader: page textures, the appearance parameters, transparency,
// and how window surfaces sort with the controls of other windows and with plane outlines.

#include "platform/io/instantiate.h"
#include "platform/io/scene_file.h"
#include "platform/render/gl/canvas_fixture.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/image.h"
#include "windows/register_module.h"

#include <cstdint>
#include <vector>

namespace hw::windows::test {
namespace {

using namespace gl::test;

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
    SurfaceTest() { windows::registerModule(io::Registry::of(engine)); }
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

TEST_F(CanvasDrawTest, ControlsOfAWindowBehindStayHiddenBehindAnOpaquePage) {
    windows::registerModule(io::Registry::of(engine));
    // A window's page 1.5 m ahead, and a control of another window 2 m ahead behind it.
    render::MeshRenderer& page =
        shape("Page", "quad", {0, 0, 1.5f}, "hoverweb/Window", Color::white());
    ui::Canvas& behind = worldCanvas();
    element<ui::Image>(behind, "Button", {0, 0}, {20, 20}).color = Color::green();
    EXPECT_TRUE(near(probe(*frame(), {0, 0, 1.5f}), {255, 255, 255, 255}, 1));
    // Once the page is transparent the control shows.
    page.sharedMaterial()->setFloat("_Alpha", 1);
    EXPECT_TRUE(near(probe(*frame(), {0, 0, 1.5f}), {0, 255, 0, 255}, 1));
}

TEST_F(CanvasDrawTest, TranslucentItemsOfSeveralWindowsBlendBackToFront) {
    windows::registerModule(io::Registry::of(engine));
    // A half-transparent page 1.5 m ahead; a control of another window 2 m ahead behind it
    // shows through the page, not over it.
    render::MeshRenderer& page =
        shape("Page", "quad", {0, 0, 1.5f}, "hoverweb/Window", Color::white());
    page.sharedMaterial()->setFloat("_Alpha", 0.5f);
    ui::Canvas& behind = worldCanvas();
    element<ui::Image>(behind, "Button", {0, 0}, {20, 20}).color = Color::green();
    EXPECT_TRUE(near(probe(*frame(), {0, 0, 1.5f}), {128, 255, 128, 255}, 3));
}

TEST_F(CanvasDrawTest, AWindowsControlsDrawOverItsOwnTranslucentPage) {
    windows::registerModule(io::Registry::of(engine));
    // One window: a half-transparent page, and a control of the window's canvas just behind
    // it (as a turned window puts it) still draws over it.
    SceneObject& window = engine.createObject("Window");
    render::MeshRenderer& page =
        shape("Page", "quad", {0, 0, 1.5f}, "hoverweb/Window", Color::white());
    page.transform().setParent(&window.transform());
    page.sharedMaterial()->setFloat("_Alpha", 0.5f);
    ui::Canvas& controls = worldCanvas();
    controls.transform().setParent(&window.transform());
    controls.transform().setPosition({0, 0, 1.51f});
    element<ui::Image>(controls, "Button", {0, 0}, {20, 20}).color = Color::green();
    EXPECT_TRUE(near(probe(*frame(), {0, 0, 1.5f}), {0, 255, 0, 255}, 1));
}

TEST_F(CanvasDrawTest, APlaneOutlineNearerThanAWindowNeverDrawsOverItsControls) {
    windows::registerModule(io::Registry::of(engine));
    // A control 2 m ahead, and the shipped plane template's boundary line crossing in front of
    // it at 1.2 m, as a floor's or table's outline does when the window stands behind its edge.
    ui::Canvas& window = worldCanvas();
    element<ui::Image>(window, "Button", {0, 0}, {20, 20}).color = Color::green();
    SceneObject& plane = io::instantiate(io::loadTemplate(engine, "templates/ar_plane.json"),
                                         Vec3(0), math::identity());
    auto* outline = plane.getComponent<render::LineRenderer>();
    ASSERT_NE(outline, nullptr);
    outline->setPositions({{-1, 0, 1.2f}, {1, 0, 1.2f}});
    outline->startWidth = outline->endWidth = 0.05f;
    EXPECT_TRUE(near(probe(*frame(), {0, 0, 2}), {0, 255, 0, 255}, 1));
    // Beside the control the outline shows.
    EXPECT_FALSE(near(probe(*frame(), {0.4f, 0, 1.2f}), bytes(kBackground), 8));
}

}  // namespace
}  // namespace hw::windows::test
