// Pixel probes of the platform's shaders: the wireframe multiply. The application's shaders are
// probed beside their modules (tests/windows, tests/gaze).

#include "gl_fixture.h"

#include "platform/render/line_renderer.h"

namespace hw::gl::test {
namespace {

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
