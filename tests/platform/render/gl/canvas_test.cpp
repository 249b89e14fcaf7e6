// Pixel probes of UI canvases: world-space controls, canvas group alpha, raw images, texts
// and screen-space overlays.

#include "canvas_fixture.h"

#include "platform/engine/xr_settings.h"
#include "platform/render/gl/internal/draw_list_painter.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

namespace hw::gl::test {
namespace {

TEST_F(CanvasDrawTest, ButtonImageShowsItsColourAtItsProjectedCentre) {
    ui::Canvas& canvas = worldCanvas();
    auto& button = element<ui::Image>(canvas, "Button", {20, 15}, {30, 16});
    button.color = Color(0.2f, 0.6f, 0.9f, 1);
    auto image = frame();
    EXPECT_TRUE(near(probe(*image, button.transform().position()), {51, 153, 230, 255}, 1));
    // Beside it (left of the canvas centre) the background.
    EXPECT_TRUE(near(probe(*image, {-0.1f, 0, 2}), bytes(kBackground), 1));
}

TEST_F(CanvasDrawTest, LaterGraphicsDrawOverEarlierOnes) {
    ui::Canvas& canvas = worldCanvas();
    element<ui::Image>(canvas, "Panel", {0, 0}, {60, 60}).color = Color::blue();
    element<ui::Image>(canvas, "Label", {0, 0}, {20, 20}).color = Color::green();
    auto image = frame();
    EXPECT_TRUE(near(probe(*image, {0, 0, 2}), {0, 255, 0, 255}, 1));
    EXPECT_TRUE(near(probe(*image, {0.2f, 0.2f, 2}), {0, 0, 255, 255}, 1));
}

// A canvas keeps its quads on the GPU: a frame that changes nothing sends none, one that moves
// the canvas sends none and shows it moved, an edit sends them again and shows, and a canvas
// that was off long enough for its buffers to go draws again when it is back.
TEST_F(CanvasDrawTest, StillCanvasDrawsFromItsBuffersAndEditsShow) {
    ui::Canvas& canvas = worldCanvas();
    auto& panel = element<ui::Image>(canvas, "Panel", {0, 0}, {20, 20});
    panel.color = Color::red();
    const DrawListPainter& painter = renderer->drawListPainter();
    auto shown = [&](const Vec3& at) {
        engine.step(0.016f);
        return probe(*renderer->lastFrame(), at);
    };
    EXPECT_TRUE(near(shown({0, 0, 2}), {255, 0, 0, 255}, 1));
    const std::uint64_t uploads = painter.geometryUploads();
    EXPECT_TRUE(near(shown({0, 0, 2}), {255, 0, 0, 255}, 1));
    EXPECT_EQ(painter.geometryUploads(), uploads);

    canvas.transform().setPosition({0.3f, 0, 2});
    EXPECT_TRUE(near(shown({0.3f, 0, 2}), {255, 0, 0, 255}, 1));
    EXPECT_TRUE(near(shown({0, 0, 2}), bytes(kBackground), 1));
    EXPECT_EQ(painter.geometryUploads(), uploads);

    panel.color = Color::green();
    EXPECT_TRUE(near(shown({0.3f, 0, 2}), {0, 255, 0, 255}, 1));
    EXPECT_EQ(painter.geometryUploads(), uploads + 1);

    canvas.gameObject().setActive(false);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(near(shown({0.3f, 0, 2}), bytes(kBackground), 1));
    canvas.gameObject().setActive(true);
    ui::rectTransformOf(panel.gameObject())->sizeDelta = {40, 40};
    EXPECT_TRUE(near(shown({0.45f, 0.15f, 2}), {0, 255, 0, 255}, 1));
}

TEST_F(CanvasDrawTest, CanvasGroupAlphaFadesItsGraphics) {
    ui::Canvas& canvas = worldCanvas();
    canvas.gameObject().addComponent<ui::CanvasGroup>().alpha = 0.5f;
    element<ui::Image>(canvas, "Panel", {0, 0}, {60, 60}).color = Color::white();
    const Vec4 half = (Vec4(1) + kBackground.toVec4()) * 0.5f;
    EXPECT_TRUE(near(probe(*frame(), {0, 0, 2}), bytes(Color(half.x, half.y, half.z)), 2));
}

TEST_F(CanvasDrawTest, RawImageShowsItsTextureUpright) {
    ui::Canvas& canvas = worldCanvas();
    auto& raw = element<ui::RawImage>(canvas, "Page", {0, 0}, {60, 60});
    render::Texture texture(1, 2);
    texture.setPixel(0, 0, Color::red());   // top
    texture.setPixel(0, 1, Color::blue());  // bottom
    texture.filterMode = render::FilterMode::Point;
    raw.texture = &texture;
    auto image = frame();
    EXPECT_TRUE(near(probe(*image, {0, 0.15f, 2}), {255, 0, 0, 255}, 1));
    EXPECT_TRUE(near(probe(*image, {0, -0.15f, 2}), {0, 0, 255, 255}, 1));
}

TEST_F(CanvasDrawTest, TextDrawsItsGlyphsInsideItsRectAtItsAlignment) {
    camera->backgroundColor = Color::black();
    ui::Canvas& canvas = worldCanvas();
    auto& text = element<ui::Text>(canvas, "Label", {0, 0}, {100, 60});
    text.text = "Hi!";
    text.fontSize = 40;
    text.color = Color::white();
    auto bounds = [&](const render::Texture& image) {
        int minX = image.width(), maxX = -1, count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (pixelAt(image, x, y)[0] > 128) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    ++count;
                }
            }
        }
        return std::array<int, 3>{minX, maxX, count};
    };
    text.alignment = text::TextAnchor::MiddleLeft;
    const auto left = bounds(*frame());
    text.alignment = text::TextAnchor::MiddleRight;
    const auto right = bounds(*frame());
    ASSERT_GT(left[2], 10);  // glyphs were drawn
    const Vec3 rectLeft = camera->worldToScreenPoint({-0.5f, 0, 2});
    const Vec3 rectRight = camera->worldToScreenPoint({0.5f, 0, 2});
    // Within a glyph's side bearing of the rect's edges.
    EXPECT_NEAR(left[0], rectLeft.x, 7);
    EXPECT_NEAR(right[1], rectRight.x, 7);
    EXPECT_NEAR(left[2], right[2], left[2] / 4);  // the same glyphs, moved
}

TEST_F(CanvasDrawTest, ControlsHideTheLinesBehindThem) {
    // An outline 3 m ahead crossing behind a control 2 m ahead.
    SceneObject& o = engine.createObject("Outline");
    auto& line = o.addComponent<render::LineRenderer>();
    line.setPositions({{-1, 0, 3}, {1, 0, 3}});
    line.startWidth = line.endWidth = 0.2f;
    line.startColor = line.endColor = Color::red();
    EXPECT_TRUE(near(probe(*frame(), {0, 0, 3}), {255, 0, 0, 255}, 1));
    ui::Canvas& front = worldCanvas();
    element<ui::Image>(front, "Button", {0, 0}, {20, 20}).color = Color::green();
    EXPECT_TRUE(near(probe(*frame(), {0, 0, 2}), {0, 255, 0, 255}, 1));
}

TEST_F(CanvasDrawTest, OverlayCanvasDrawsOverTheSceneInScreenPixels) {
    shape("Wall", "cube", {0, 0, 2}, "Unlit/Color", Color::red())
        .transform()
        .setLocalScale({10, 10, 1});
    SceneObject& o = engine.createObject("Prompt");
    auto& canvas = o.addComponent<ui::Canvas>();
    canvas.renderMode = ui::RenderMode::ScreenSpaceOverlay;
    canvas.layoutOverlay(engine.screen());
    // 20 x 20 pixels at the bottom left corner of the screen (canvas origin at the centre).
    auto& img =
        element<ui::Image>(canvas, "Badge", {-kWidth / 2.0f + 10, -kHeight / 2.0f + 10}, {20, 20});
    img.color = Color::green();
    auto image = frame();
    EXPECT_TRUE(near(pixelAt(*image, 10, kHeight - 10), {0, 255, 0, 255}, 1));
    EXPECT_TRUE(near(pixelAt(*image, kWidth / 2, kHeight / 2), {255, 0, 0, 255}, 1));
}

// In a head-mounted view each eye shows the whole overlay, laid out for one eye: a prompt at
// the overlay's centre is at the centre of both eyes, not split between them.
TEST_F(CanvasDrawTest, InStereoEachEyeShowsTheWholeOverlayAtTheSamePlace) {
    shape("Wall", "cube", {0, 0, 2}, "Unlit/Color", Color::red())
        .transform()
        .setLocalScale({10, 10, 1});
    engine.createObject("XR").addComponent<XRSettings>();
    SceneObject& o = engine.createObject("Prompt");
    auto& canvas = o.addComponent<ui::Canvas>();
    canvas.renderMode = ui::RenderMode::ScreenSpaceOverlay;
    canvas.layoutOverlay(engine.screen());
    EXPECT_EQ(ui::rectTransformOf(o)->sizeDelta, Vec2(kWidth / 2, kHeight));
    element<ui::Image>(canvas, "Prompt", {0, 0}, {16, 16}).color = Color::green();
    auto image = frame();
    const Rgba green{0, 255, 0, 255};
    EXPECT_TRUE(near(pixelAt(*image, kWidth / 4, kHeight / 2), green, 1));
    EXPECT_TRUE(near(pixelAt(*image, kWidth / 2 + kWidth / 4, kHeight / 2), green, 1));
    EXPECT_TRUE(near(pixelAt(*image, kWidth / 2, kHeight / 2), {255, 0, 0, 255}, 1));
}

}  // namespace
}  // namespace hw::gl::test
