// Pixel probes of whole frames: meshes, pass order, blending, the camera image and debug
// lines.

#include "gl_fixture.h"

#include "platform/render/debug_lines.h"
#include "platform/render/sorting_layers.h"

namespace hw::gl::test {
namespace {

using ScenePassesTest = GlSceneTest;

TEST_F(ScenePassesTest, RedCubeShowsAtTheCentreOverTheBackground) {
    shape("Cube", "cube", {0, 0, 3}, "Standard", Color::red());
    auto image = frame();
    const Rgba centre = pixelAt(*image, kWidth / 2, kHeight / 2);
    EXPECT_GT(centre[0], 200) << toString(centre);
    EXPECT_LT(centre[1], 30) << toString(centre);
    EXPECT_LT(centre[2], 30) << toString(centre);
    EXPECT_TRUE(near(pixelAt(*image, 2, 2), bytes(kBackground), 1));
    EXPECT_TRUE(near(pixelAt(*image, kWidth - 3, kHeight - 3), bytes(kBackground), 1));
}

TEST_F(ScenePassesTest, ObjectsKeepTheirPlaceOnScreen) {
    // Up is up and right is right: a cube above and one to the right of the centre.
    shape("Up", "cube", {0, 1, 4}, "Unlit/Color", Color::green());
    shape("Right", "cube", {1, 0, 4}, "Unlit/Color", Color::blue());
    auto image = frame();
    EXPECT_TRUE(near(probe(*image, {0, 1, 4}), {0, 255, 0, 255}, 1));
    EXPECT_TRUE(near(probe(*image, {1, 0, 4}), {0, 0, 255, 255}, 1));
    const Vec3 up = camera->worldToScreenPoint({0, 1, 4});
    const Vec3 right = camera->worldToScreenPoint({1, 0, 4});
    EXPECT_GT(up.y, kHeight / 2.0f);
    EXPECT_GT(right.x, kWidth / 2.0f);
}

TEST_F(ScenePassesTest, NearerOpaqueObjectHidesFartherOneWhateverTheOrder) {
    shape("Near", "cube", {0, 0, 3}, "Unlit/Color", Color::green());
    shape("Far", "cube", {0, 0, 5}, "Unlit/Color", Color::blue())
        .transform()
        .setLocalScale(Vec3(3));
    EXPECT_TRUE(near(pixelAt(*frame(), kWidth / 2, kHeight / 2), {0, 255, 0, 255}, 1));
}

struct BlendCase {
    const char* name;
    bool nearFirst;  // creation order
};

class TransparentOrderTest : public GlSceneTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(TransparentOrderTest, BlendsBackToFront) {
    const Color red{1, 0, 0, 0.5f}, blue{0, 0, 1, 0.5f};
    auto nearQuad = [&] { shape("Near", "quad", {0, 0, 2}, "Unlit/Transparent", red); };
    auto farQuad = [&] { shape("Far", "quad", {0, 0, 3}, "Unlit/Transparent", blue); };
    if (GetParam().nearFirst) {
        nearQuad();
        farQuad();
    } else {
        farQuad();
        nearQuad();
    }
    // Far blue over the background first, then near red over that.
    const Vec4 bg = kBackground.toVec4();
    const Vec4 afterFar = Vec4(0, 0, 1, 1) * 0.5f + bg * 0.5f;
    const Vec4 expected = Vec4(1, 0, 0, 1) * 0.5f + afterFar * 0.5f;
    EXPECT_TRUE(near(pixelAt(*frame(), kWidth / 2, kHeight / 2),
                     bytes(Color(expected.x, expected.y, expected.z)), 2));
}

INSTANTIATE_TEST_SUITE_P(CreationOrder, TransparentOrderTest,
                         ::testing::Values(BlendCase{"NearCreatedFirst", true},
                                           BlendCase{"FarCreatedFirst", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScenePassesTest, CameraImageLiesBehindAllVirtualContent) {
    engine.layers().setName(8, "ARCameraImage");
    // The room's wall is nearer than the virtual cube, yet the cube shows over it.
    render::MeshRenderer& wall = shape("Wall", "quad", {0, 0, 2}, "Unlit/Color", Color::green());
    wall.transform().setLocalScale(Vec3(10));
    wall.gameObject().setLayer(8);
    shape("Cube", "cube", {0, 0, 6}, "Unlit/Color", Color::red());

    camera->showsCameraImage = true;
    auto withImage = frame();
    EXPECT_TRUE(near(pixelAt(*withImage, kWidth / 2, kHeight / 2), {255, 0, 0, 255}, 1));
    EXPECT_TRUE(near(pixelAt(*withImage, 2, 2), {0, 255, 0, 255}, 1));

    // A camera that does not show the camera image never draws that layer.
    camera->showsCameraImage = false;
    EXPECT_TRUE(near(pixelAt(*frame(), 2, 2), bytes(kBackground), 1));
}

TEST_F(ScenePassesTest, LaterSortingLayerDrawsOverNearerObjects) {
    const int overlay = render::SortingLayers::add("Test Overlay");
    shape("Near", "cube", {0, 0, 2}, "Unlit/Color", Color::green());
    render::MeshRenderer& far = shape("Far", "quad", {0, 0, 6}, "Unlit/Transparent", Color::blue());
    far.material()->setRenderQueue(render::RenderQueue::kOverlay);
    far.setSortingLayerID(overlay);
    // Transparent and on a later layer, but still depth tested: hidden behind the cube...
    EXPECT_TRUE(near(pixelAt(*frame(), kWidth / 2, kHeight / 2), {0, 255, 0, 255}, 1));
    // ...and drawn after it: with depth testing off (as the reticles do) it covers it.
    render::ShaderDesc always;
    always.name = "Test/Always";
    always.properties = {{"_Color", render::ShaderPropertyType::Color, Vec4(1)}};
    always.depthTest = render::DepthTest::Always;
    always.renderQueue = render::RenderQueue::kOverlay;
    far.material()->setShader(render::Shader::add(always));
    EXPECT_TRUE(near(pixelAt(*frame(), kWidth / 2, kHeight / 2), {0, 0, 255, 255}, 1));
}

TEST_F(ScenePassesTest, CullingMaskHidesLayers) {
    shape("Cube", "cube", {0, 0, 3}, "Unlit/Color", Color::red()).gameObject().setLayer(3);
    camera->cullingMask = LayerMask(~(1 << 3));
    EXPECT_TRUE(near(pixelAt(*frame(), kWidth / 2, kHeight / 2), bytes(kBackground), 1));
}

// A view leaves out what lies wholly outside it by the mesh's bounds; a shader that places
// its vertices elsewhere (as the reticles do) keeps its objects in. The quad's mesh lies
// behind the camera, and the shader moves it 6 m ahead.
TEST_F(ScenePassesTest, ObjectsOutsideTheViewAreLeftOutUnlessTheirShaderPlacesTheirVertices) {
    static constexpr char kAhead[] =
        "uniform vec4 _Color;\n"
        "#ifdef VERTEX\n"
        "void main() { gl_Position = objectToClip(a_Position + vec3(0.0, 0.0, 6.0)); }\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "void main() { o_Color = _Color; }\n"
        "#endif\n";
    render::MeshRenderer& quad = shape("Quad", "quad", {0, 0, -3}, "Unlit/Color", Color::red());
    for (const bool places : {false, true}) {
        render::ShaderDesc ahead;
        ahead.name = places ? "Test/Placed Ahead" : "Test/Moved Ahead Unsaid";
        ahead.properties = {render::ShaderProperty::ofColor("_Color")};
        ahead.program = {"ahead.glsl", kAhead};
        ahead.placesVertices = places;
        quad.material()->setShader(render::Shader::add(ahead));
        const Rgba expected = places ? Rgba{255, 0, 0, 255} : bytes(kBackground);
        EXPECT_TRUE(near(pixelAt(*frame(), kWidth / 2, kHeight / 2), expected, 1)) << places;
    }
}

TEST_F(ScenePassesTest, DebugLinesShowOnlyWhenAskedFor) {
    render::DebugLines::setUp(engine);
    // A bundle of lines through the centre (so one lands on the probed pixel), drawn during
    // a frame and kept for a while.
    auto drawLines = [] {
        for (float dx = -0.02f; dx <= 0.02f; dx += 0.004f) {
            render::Debug::drawLine({dx, -1, 3}, {dx, 1, 3}, Color(1, 235 / 255.0f, 4 / 255.0f, 1),
                                    10);
        }
    };
    engine.step(0.02f);
    drawLines();
    engine.step(0.02f);
    EXPECT_TRUE(
        near(pixelAt(*renderer->lastFrame(), kWidth / 2, kHeight / 2), bytes(kBackground), 1));
    renderer->drawDebugLines = true;
    engine.step(0.02f);
    EXPECT_TRUE(
        near(pixelAt(*renderer->lastFrame(), kWidth / 2, kHeight / 2), {255, 235, 4, 255}, 2));
}

}  // namespace
}  // namespace hw::gl::test
