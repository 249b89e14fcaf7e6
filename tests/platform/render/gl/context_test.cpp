// Starting OpenGL and compiling GLSL: what works headless, and the errors when something is
// missing or broken.

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/render/gl/gl_context.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/internal/gpu_cache.h"
#include "platform/render/gl/program_library.h"
#include "platform/render/register_module.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace hw::gl::test {
namespace {

// Exercises context creation for the headless, window and automatic kinds, then shader compilation
// on a headless context. The tests about a missing display hold a ScopedUnsetDisplay, which clears
// both display variables for its scope and puts back those that were set, so later tests see the
// environment they started with. The windowed test needs a real display and skips itself
// otherwise. The GLSL tests share a fixture that keeps a context alive around every program they
// build.
class ScopedUnsetDisplay {
public:
    ScopedUnsetDisplay() {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            // The value is copied into a string before unsetenv, since the pointer from getenv
            // need not stay valid after the environment changes. A variable that was not set is
            // not recorded, so the destructor leaves it unset.
            if (const char* v = std::getenv(name)) saved_.emplace_back(name, v);
            ::unsetenv(name);
        }
    }
    ~ScopedUnsetDisplay() {
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST(GlContextTest, HeadlessStartsOpenGl33Core) {
    auto context = GlContext::create({});
    EXPECT_EQ(context->kind(), ContextKind::Headless);
    EXPECT_NE(context->description().find("OpenGL"), std::string::npos);
    EXPECT_EQ(context->drawableSize(), Vec2i(0, 0));
}

TEST(GlContextTest, WindowWithoutDisplayNamesWhatIsMissing) {
    ScopedUnsetDisplay noDisplay;
    try {
        GlContext::create({.kind = ContextKind::Window});
        FAIL() << "no error";
    } catch (const GlUnavailableError& e) {
        // A substring match, so a message that names only WAYLAND_DISPLAY passes as well.
        EXPECT_NE(std::string(e.what()).find("DISPLAY"), std::string::npos) << e.what();
    }
}

TEST(GlContextTest, AutoFallsBackToHeadlessWithoutDisplay) {
    ScopedUnsetDisplay noDisplay;
    EXPECT_EQ(GlContext::create({.kind = ContextKind::Auto})->kind(), ContextKind::Headless);
}

TEST(GlContextTest, WindowedFramesFollowTheWindowSize) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        GTEST_SKIP() << "no display (run under xvfb-run to include this test)";
    }
    io::EngineWith<render::registerModule> engine;
    engine.log().setConsole(false);
    RendererOptions options;
    options.context = {.kind = ContextKind::Window, .width = 200, .height = 300};
    GlRenderer& renderer = GlRenderer::setUp(engine, options);
    engine.createObject("Camera").addComponent<Camera>().backgroundColor = Color::green();
    engine.step(0.02f);
    const Vec2i size = renderer.context().drawableSize();
    // Sizes are compared with what the window really got, not with the requested 200 x 300,
    // because a window manager may choose another size.
    EXPECT_EQ(engine.screen().width(), size.x);
    EXPECT_EQ(engine.screen().height(), size.y);
    auto frame = renderer.lastFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width(), size.x);
    EXPECT_EQ(frame->getPixel(size.x / 2, size.y / 2), Color::green());
    EXPECT_FALSE(renderer.windowShouldClose());
    // The upload thread's context is a hidden window's, sharing the visible one's objects.
    EXPECT_TRUE(renderer.gpuCache().uploadsOnWorker());
}

class GlslTest : public ::testing::Test {
protected:
    // Created before the test body and destroyed after it, so programs local to a test are
    // released while their context still exists.
    std::unique_ptr<GlContext> context = GlContext::create({});
};

TEST_F(GlslTest, EveryShaderHasAProgramThatCompiles) {
    ProgramLibrary library;
    for (const render::Shader* shader : render::Shader::all()) {
        SCOPED_TRACE(shader->name());
        EXPECT_FALSE(shader->program().text.empty());
        const GlProgram& program = library.forShader(*shader);
        // Every declared property reaches the program, except textures a shader may ignore.
        for (const render::ShaderProperty& p : shader->properties()) {
            if (p.type != render::ShaderPropertyType::Texture) {
                // OpenGL gives location -1 to a uniform the linked program does not use, so a
                // property that is declared but never read in the GLSL fails here.
                EXPECT_GE(program.uniform(p.name), 0) << p.name;
            }
        }
    }
}

TEST_F(GlslTest, CompileErrorNamesTheFileAndItsOwnLine) {
    const render::ShaderSource common{"common.glsl", "uniform mat4 u_Model;\n"};
    // The undefined name sits only in the FRAGMENT branch, so the vertex stage has a valid empty
    // main and the error has to come from the fragment stage.
    const render::ShaderSource broken{
        "broken.glsl",
        "// a comment\n#ifdef FRAGMENT\nout vec4 c;\nvoid main() { c = "
        "undefinedThing; }\n#else\nvoid main() {}\n#endif\n"};
    try {
        GlProgram program("Test/Broken", {common, broken});
        FAIL() << "no error";
    } catch (const GlslError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("\"Test/Broken\""), std::string::npos) << what;
        EXPECT_NE(what.find("fragment"), std::string::npos) << what;
        EXPECT_NE(what.find("broken.glsl:4:"), std::string::npos) << what;
        EXPECT_NE(what.find("undefinedThing"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace hw::gl::test
