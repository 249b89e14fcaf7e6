// Page frames streamed to GL: what the renderer draws while uploads are in flight, and
// textures or renderers destroyed with an upload in flight.
#include "gl_fixture.h"

#include "platform/io/engine_with.h"
#include "platform/render/gl/internal/gpu_cache.h"
#include "platform/render/mip_chain.h"
#include "platform/render/register_module.h"

#include <cstdlib>
#include <vector>

namespace hw::gl::test {
namespace {

constexpr int kPageWidth = 640;
constexpr int kPageHeight = 400;
constexpr int kStep = 6;  // red per frame number

// Frame `n` of a page: one colour whose red channel counts frames.
void replaceWithFrame(render::Texture& texture, int n) {
    std::vector<std::uint8_t> px(std::size_t(kPageWidth) * kPageHeight * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = std::uint8_t(n * kStep), px[i + 1] = 90, px[i + 2] = 200, px[i + 3] = 255;
    }
    render::MipChain mips;
    mips.build(kPageWidth, kPageHeight, px);
    texture.replacePixels(kPageWidth, kPageHeight, std::move(px), &mips);
}

class StreamedPage {
public:
    explicit StreamedPage(bool uploadThread, int screen = 64,
                          ContextKind context = ContextKind::Headless) {
        engine.log().setConsole(false);
        engine.screen().setSize(screen, screen);
        RendererOptions options;
        options.uploadThread = uploadThread;
        options.context = {.kind = context, .width = screen, .height = screen};
        renderer = &GlRenderer::setUp(engine, options);
        SceneObject& cam = engine.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        SceneObject& quad = engine.createObject("page");
        quad.transform().setPosition({0, 0, 1});
        quad.addComponent<render::MeshFilter>().setMesh(render::Mesh::createBuiltin("quad"));
        auto& r = quad.addComponent<render::MeshRenderer>();
        material = &r.setMaterial(render::Material::withShader("Unlit/Texture"));
        material->setColor(Color::white());
        page = std::make_unique<render::Texture>();
        replaceWithFrame(*page, 0);
        material->setMainTexture(page.get());
    }

    // The frame number drawn in the middle of the screen by a new frame.
    int drawn() {
        renderer->render();
        const auto frame = renderer->lastFrame();
        const Rgba c = pixelAt(*frame, frame->width() / 2, frame->height() / 2);
        EXPECT_TRUE(near(c, {c[0], 90, 200, 255}, 2));
        return (c[0] + kStep / 2) / kStep;
    }

    // Draws until frame `n` shows (at most `frames` frames); what was drawn in order.
    std::vector<int> drawUntil(int n, int frames = 500) {
        std::vector<int> seen;
        while (frames-- > 0 && (seen.empty() || seen.back() != n)) seen.push_back(drawn());
        return seen;
    }

    io::EngineWith<render::registerModule> engine;
    GlRenderer* renderer = nullptr;
    render::Material* material = nullptr;
    std::unique_ptr<render::Texture> page;
};

enum class Uploads { MainThread, Worker, WorkerInWindow };

class TextureStreamingTest : public ::testing::TestWithParam<Uploads> {};

// Every frame shows the newest image its page had when the frame began, however often the
// page changed since the last frame and whether or not an upload was in flight (a frame one
// image late shows the previous page in every snapshot, pixel check and video frame).
TEST_P(TextureStreamingTest, EveryFrameShowsTheNewestImage) {
    const bool window = GetParam() == Uploads::WorkerInWindow;
    if (window && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    const bool worker = GetParam() != Uploads::MainThread;
    StreamedPage scene(worker, 64, window ? ContextKind::Window : ContextKind::Headless);
    GpuCache& cache = scene.renderer->gpuCache();
    ASSERT_EQ(cache.uploadsOnWorker(), worker);
    EXPECT_EQ(scene.drawn(), 0);  // the first image is there at once
    for (int n = 1; n <= 30; ++n) {
        replaceWithFrame(*scene.page, n);
        if (n % 3 == 0) replaceWithFrame(*scene.page, ++n);  // two images between draws
        // Handed over early (as frame step 5 does), then a newer image while it is in flight.
        if (n % 4 == 0) {
            cache.texture(scene.page.get());
            replaceWithFrame(*scene.page, ++n);
        }
        EXPECT_EQ(scene.drawn(), n);
    }
    EXPECT_EQ(cache.textureStats().streamed > 0, worker);
    // A snapshot likewise, with the previous image still uploading.
    replaceWithFrame(*scene.page, 40);
    cache.texture(scene.page.get());
    replaceWithFrame(*scene.page, 41);
    Camera& camera = *scene.engine.cameras().front();
    EXPECT_EQ(pixelAt(*scene.renderer->renderCamera(camera, 8, 8), 4, 4)[0], 41 * kStep);
    // Through the engine's frame: handed over in step 5, drawn in step 9.
    replaceWithFrame(*scene.page, 42);
    scene.engine.step(1.0f / 60);
    const auto frame = scene.renderer->lastFrame();
    EXPECT_EQ(pixelAt(*frame, 32, 32)[0], 42 * kStep);
}

std::string uploadsName(const ::testing::TestParamInfo<Uploads>& info) {
    switch (info.param) {
        case Uploads::MainThread:
            return "MainThread";
        case Uploads::Worker:
            return "Worker";
        case Uploads::WorkerInWindow:
            break;
    }
    return "WorkerInWindow";
}

INSTANTIATE_TEST_SUITE_P(Uploads, TextureStreamingTest,
                         ::testing::Values(Uploads::MainThread, Uploads::Worker,
                                           Uploads::WorkerInWindow),
                         uploadsName);

// A texture destroyed while its upload is in flight: its GL images must not be deleted (and
// their names handed to a new texture) before the worker is done with them. The worker is
// held up by the fence after a large frame's draws, which are still being rasterised.
TEST(TextureStreaming, TextureDestroyedWithAnUploadInFlight) {
    StreamedPage scene(true, 1024);
    GpuCache& cache = scene.renderer->gpuCache();
    EXPECT_EQ(scene.drawn(), 0);
    for (int round = 1; round <= 8; ++round) {
        auto next = std::make_unique<render::Texture>();
        replaceWithFrame(*next, 2 * round);
        replaceWithFrame(*scene.page, 1);
        scene.renderer->render();
        cache.texture(scene.page.get());  // frame 1 goes to the worker, which waits
        scene.material->setMainTexture(next.get());
        scene.page = std::move(next);
        cache.sweep();
        cache.texture(scene.page.get());  // new names, while the worker has not written
        const std::vector<int> seen = scene.drawUntil(-1, 3);
        EXPECT_EQ(seen, std::vector<int>(3, 2 * round)) << "round " << round;
    }
}

// The renderer goes with uploads queued and in flight.
TEST(TextureStreaming, RendererDestroyedWithUploadsInFlight) {
    for (int frames = 0; frames < 4; ++frames) {
        StreamedPage scene(true);
        std::vector<std::unique_ptr<render::Texture>> more;
        for (int i = 0; i < 3; ++i) {
            more.push_back(std::make_unique<render::Texture>());
            replaceWithFrame(*more.back(), i);
            scene.renderer->gpuCache().texture(more.back().get());
        }
        for (int f = 0; f <= frames; ++f) {
            replaceWithFrame(*scene.page, f + 1);
            for (auto& t : more) replaceWithFrame(*t, f + 1);
            scene.renderer->render();
            for (auto& t : more) scene.renderer->gpuCache().texture(t.get());
        }
    }
}

}  // namespace
}  // namespace hw::gl::test
