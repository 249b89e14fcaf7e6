// Headless frame time at 540 x 1170 for a browser-like scene (the room as the camera image,
// three floating windows with 1376 x 860 page textures, toolbars and address texts, a gaze
// dot), and the upload time of one 1376 x 860 page frame. References in the same run: an
// empty frame, and a CPU copy of one page frame.

#include "gaze/register_module.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/internal/gpu_cache.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mip_chain.h"
#include "platform/render/register_module.h"
#include "platform/render/render_world.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "windows/register_module.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace hw {
namespace {

constexpr int kScreenWidth = 540;
constexpr int kScreenHeight = 1170;
constexpr int kPageWidth = 1376;
constexpr int kPageHeight = 860;

// A page-like frame: a coloured header, lines of "text" and an image block; `seed` shifts
// the content so successive frames differ.
std::vector<std::uint8_t> pageFrame(int seed) {
    std::vector<std::uint8_t> px(std::size_t(kPageWidth) * kPageHeight * 4, 255);
    for (int y = 0; y < kPageHeight; ++y) {
        for (int x = 0; x < kPageWidth; ++x) {
            std::uint8_t* p = &px[(std::size_t(y) * kPageWidth + x) * 4];
            if (y < 90) {
                p[0] = 66, p[1] = 133, p[2] = 244;
            } else if (x > 900 && x < 1300 && y > 140 && y < 460) {
                p[0] = std::uint8_t((x + seed) & 255), p[1] = std::uint8_t(y & 255), p[2] = 160;
            } else if ((y - 140) % 36 < 14 && x > 80 && x < 80 + 700 + ((y / 36 + seed) % 5) * 20) {
                p[0] = p[1] = p[2] = 60;
            }
        }
    }
    return px;
}

class BrowserScene {
public:
    explicit BrowserScene(bool withContent, int samples = 0, bool uploadThread = true) {
        engine.log().setConsole(false);
        engine.screen().setSize(kScreenWidth, kScreenHeight);
        gl::RendererOptions options;
        options.msaaSamples = samples;
        options.uploadThread = uploadThread;
        renderer = &gl::GlRenderer::setUp(engine, options);
        SceneObject& cam = engine.createObject("AR Camera");
        cam.setTag("MainCamera");
        camera = &cam.addComponent<Camera>();
        camera->showsCameraImage = true;
        camera->nearClipPlane = 0.1f;
        if (!withContent) return;
        room();
        for (int i = 0; i < 3; ++i) window(i);
        reticle();
        engine.step(1 / 60.0f);  // uploads everything once
    }

    render::MeshRenderer& shape(const std::string& mesh, const std::string& shader,
                                const Color& color, Transform* parent = nullptr) {
        SceneObject& o = engine.createObject(mesh, parent);
        o.addComponent<render::MeshFilter>().setMesh(render::Mesh::createBuiltin(mesh));
        auto& r = o.addComponent<render::MeshRenderer>();
        r.setMaterial(render::Material::withShader(shader)).setColor(color);
        return r;
    }

    void room() {
        engine.layers().setName(8, "ARCameraImage");
        auto& floor = shape("plane", "Standard", Color(0.55f, 0.5f, 0.45f, 1));
        floor.transform().setPosition({0, -1.4f, 2});
        auto& wall = shape("quad", "Standard", Color(0.85f, 0.84f, 0.8f, 1));
        wall.transform().setPosition({0, 0.5f, 4});
        wall.transform().setLocalScale({8, 4, 1});
        for (render::MeshRenderer* r : {&floor, &wall}) r->gameObject().setLayer(8);
    }

    void window(int i) {
        SceneObject& root = engine.createObject("Window " + std::to_string(i));
        root.transform().setPosition({(i - 1) * 0.5f, (i - 1) * 0.35f, 1.2f + 0.25f * i});
        root.transform().setRotation(math::euler(0, (i - 1) * 20.0f, 0));
        // The page surface: 0.688 x 0.43 m.
        auto& page = shape("quad", "hoverweb/Window", Color::white(), &root.transform());
        page.transform().setLocalScale({0.688f, 0.43f, 1});
        auto texture = std::make_unique<render::Texture>();
        texture->replacePixels(kPageWidth, kPageHeight, pageFrame(i));
        page.sharedMaterial()->setMainTexture(texture.get());
        pages.push_back(std::move(texture));
        // The controls: a world-space canvas at 1 mm per unit above the page.
        SceneObject& co = engine.createObject("Controls", &root.transform());
        co.transform().setLocalPosition({0, 0.25f, -0.001f});
        co.transform().setLocalScale(Vec3(0.001f));
        auto& canvas = co.addComponent<ui::Canvas>();
        auto element = [&](Vec2 pos, Vec2 size, Color color) -> SceneObject& {
            SceneObject& e = engine.createObject("Element", &canvas.transform());
            e.transform().setLocalPosition(Vec3(pos, 0));
            e.addComponent<ui::Image>().color = color;
            ui::rectTransformOf(e)->sizeDelta = size;
            return e;
        };
        element({0, 0}, {688, 60}, Color(0.2f, 0.2f, 0.22f, 0.9f));
        for (int b = 0; b < 8; ++b)
            element({-320 + b * 40.0f, 0}, {34, 34}, Color(0.4f, 0.6f, 0.9f, 1));
        SceneObject& address = engine.createObject("Address", &canvas.transform());
        address.transform().setLocalPosition({60, 0, 0});
        auto& text = address.addComponent<ui::Text>();
        text.text = "https://www.example.org/search?q=mixed+reality";
        text.fontSize = 22;
        text.wrap = false;
        text.alignment = text::TextAnchor::MiddleLeft;
        ui::rectTransformOf(address)->sizeDelta = {360, 40};
    }

    void reticle() {
        SceneObject& o = engine.createObject("Reticle", &camera->transform());
        auto mesh = std::make_unique<render::Mesh>();
        std::vector<Vec3> v = {{0, 0, 1}};
        std::vector<std::int32_t> t;
        for (int i = 0; i < 20; ++i) {
            const float a = 6.2831855f * float(i) / 20;
            v.emplace_back(std::sin(a), std::cos(a), 1);
            t.insert(t.end(), {0, i + 1, i == 19 ? 1 : i + 2});
        }
        mesh->setVertices(v);
        mesh->setTriangles(t);
        o.addComponent<render::MeshFilter>().setMesh(std::move(mesh));
        auto& r = o.addComponent<render::MeshRenderer>();
        render::Material& m = r.setMaterial(render::Material::withShader("hoverweb/Reticle Dot"));
        m.setFloat("_Diameter", 0.07f);
        m.setFloat("_DistanceInMeters", 1.2f);
        r.setSortingLayerName("Reticle");
    }

    // The window and reticle shaders come with their modules.
    io::EngineWith<windows::registerModule, gaze::registerModule> engine;
    gl::GlRenderer* renderer = nullptr;
    Camera* camera = nullptr;
    std::vector<std::unique_ptr<render::Texture>> pages;
};

void renderFrames(benchmark::State& state, BrowserScene& scene) {
    for (auto _ : state) {
        scene.renderer->render();
        scene.renderer->finishGpu();
    }
}

// Arg: samples per pixel (4, the default on a GPU, or 1, the default on llvmpipe).
void BM_EmptyFrame(benchmark::State& state) {
    BrowserScene scene(false, int(state.range(0)));
    renderFrames(state, scene);
}
BENCHMARK(BM_EmptyFrame)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BrowserFrame(benchmark::State& state) {
    BrowserScene scene(true, int(state.range(0)));
    renderFrames(state, scene);
}
BENCHMARK(BM_BrowserFrame)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// As above, with one window's page changing every frame, as a scrolling page does; the
// frame's smaller levels come with it, built beforehand as the frame worker does.
void BM_BrowserFrameWithLivePage(benchmark::State& state) {
    BrowserScene scene(true);
    std::vector<std::uint8_t> next = pageFrame(7);
    render::MipChain mips;
    for (auto _ : state) {
        state.PauseTiming();
        // No buffer back while the upload thread still reads the last one: a new one, as the
        // frame worker makes.
        if (next.empty()) next = pageFrame(7);
        mips.build(kPageWidth, kPageHeight, next);
        state.ResumeTiming();
        next = scene.pages[0]->replacePixels(kPageWidth, kPageHeight, std::move(next), &mips);
        scene.renderer->render();
        scene.renderer->finishGpu();
    }
}
BENCHMARK(BM_BrowserFrameWithLivePage)->Unit(benchmark::kMillisecond)->UseRealTime();

// One page frame to the GPU, the main thread's part: arg 2 with the smaller levels built on
// the producer's thread (as a web page's frames come) and uploaded by the upload thread, 3 the
// same uploaded on the main thread (no upload thread), 1 with glGenerateMipmap, 0 without
// mipmaps (a point-filtered texture). The time is the main thread's: the call that hands the
// frame over and, with the upload thread, the later one that swaps it in (a frame polls once;
// the polls before the upload is done cost about a microsecond each and are left out).
// drawable_ms: from the hand-over until the frame can be drawn.
void BM_PageUpload(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int mode = int(state.range(0));
    BrowserScene scene(false, 0, mode == 2);
    render::Texture page;
    std::vector<std::uint8_t> pixels = pageFrame(0);
    render::MipChain mips;
    const bool prebuilt = mode >= 2;
    if (prebuilt) mips.build(kPageWidth, kPageHeight, pixels);
    page.replacePixels(kPageWidth, kPageHeight, std::move(pixels), &mips);
    page.filterMode = mode ? render::FilterMode::Bilinear : render::FilterMode::Point;
    gl::GpuCache& cache = scene.renderer->gpuCache();
    cache.texture(&page);
    double drawable = 0;
    for (auto _ : state) {
        // A new frame of the same image: swapping buffers costs nothing here.
        if (prebuilt) {
            pixels = page.replacePixels(kPageWidth, kPageHeight,
                                        std::vector<std::uint8_t>(page.pixels()), &mips);
            mips.build(kPageWidth, kPageHeight, page.pixels());
            page.replacePixels(kPageWidth, kPageHeight, std::move(pixels), &mips);
        } else {
            page.apply();
        }
        scene.renderer->finishGpu();
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(cache.texture(&page));
        Clock::duration mainThread = Clock::now() - start;
        while (cache.drawnVersion(page) != page.version()) {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
            const Clock::time_point poll = Clock::now();
            benchmark::DoNotOptimize(cache.texture(&page));
            if (cache.drawnVersion(page) == page.version()) mainThread += Clock::now() - poll;
        }
        drawable += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.SetIterationTime(std::chrono::duration<double>(mainThread).count());
    }
    state.counters["drawable_ms"] =
        benchmark::Counter(drawable, benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * std::int64_t(page.pixels().size()));
}
BENCHMARK(BM_PageUpload)
    ->Arg(2)
    ->Arg(3)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The producer's part of the above: every smaller level of a page frame, box-filtered on the
// CPU (on the frame worker, beside the JPEG decode).
void BM_PageMipChain(benchmark::State& state) {
    const std::vector<std::uint8_t> pixels = pageFrame(0);
    render::MipChain mips;
    for (auto _ : state) {
        mips.build(kPageWidth, kPageHeight, pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(pixels.size()));
}
BENCHMARK(BM_PageMipChain)->Unit(benchmark::kMillisecond);

// Reference: one CPU copy of a page frame.
void BM_PageCopy(benchmark::State& state) {
    const std::vector<std::uint8_t> source = pageFrame(0);
    std::vector<std::uint8_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(source.size()));
}
BENCHMARK(BM_PageCopy)->Unit(benchmark::kMillisecond);

// A frame of 100 cubes, with `state.range(0)` inactive objects beside them: groups of 100
// switched-off wire objects (each with a mesh renderer) under active roots, as the wires of a
// selected mesh wait while the mesh is not selected. The renderer draws from the render world,
// so the inactive objects should cost nothing: the frame with 10,000 of them is to take at
// most 1.1 x the frame without (compare the two rows).
void BM_FrameWithInactiveObjects(benchmark::State& state) {
    BrowserScene scene(false, 1);
    Engine& engine = scene.engine;
    engine.screen().setSize(320, 240);
    for (int i = 0; i < 100; ++i) {
        auto& cube =
            scene.shape("cube", "Unlit/Color", Color(0.2f + 0.008f * float(i), 0.5f, 0.7f, 1));
        cube.transform().setPosition(
            {float(i % 10) * 0.3f - 1.35f, float(i / 10) * 0.3f - 1.35f, 4});
        cube.transform().setLocalScale(Vec3(0.2f));
    }
    const int inactive = int(state.range(0));
    for (int g = 0; g < inactive / 100; ++g) {
        SceneObject& group = engine.createObject("Wires " + std::to_string(g));
        for (int w = 0; w < 100; ++w) {
            auto& wire = scene.shape("cube", "Unlit/Color", Color::white(), &group.transform());
            wire.gameObject().setActive(false);
        }
    }
    engine.step(1 / 60.0f);
    for (auto _ : state) {
        scene.renderer->render();
        scene.renderer->finishGpu();
    }
}
BENCHMARK(BM_FrameWithInactiveObjects)
    ->Arg(0)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A frame of N cubes that share one mesh and one material (a 100-wide grid of 2 cm cubes
// turned to show three faces, 3 m ahead), at the phone's 540 x 1170 on llvmpipe: budget 5 ms
// for 10,000.
void BM_CubesFrame(benchmark::State& state) {
    BrowserScene scene(false, 1);
    Engine& engine = scene.engine;
    const std::unique_ptr<render::Mesh> mesh = render::Mesh::createBuiltin("cube");
    const std::unique_ptr<render::Material> material = render::Material::withShader("Standard");
    material->setColor(Color(0.3f, 0.6f, 0.8f, 1));
    const int count = int(state.range(0));
    const float pitch = 0.028f;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = engine.createObject("Cube");
        o.addComponent<render::MeshFilter>().setSharedMesh(mesh.get());
        o.addComponent<render::MeshRenderer>().setSharedMaterial(material.get());
        const float x = float(i % 100) - 49.5f, y = float(i / 100) - float(count / 200);
        o.transform().setPosition({x * pitch, y * pitch, 3});
        o.transform().setRotation(math::euler(25, 35, 0));
        o.transform().setLocalScale(Vec3(0.02f));
    }
    engine.step(1 / 60.0f);
    for (auto _ : state) {
        scene.renderer->render();
        scene.renderer->finishGpu();
    }
    state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_CubesFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame of 1,000 world-space canvases that do not change, each a 20 cm label (a background
// image and a line of text) on a grid 2 m ahead: budget 5 ms.
void BM_StillCanvasesFrame(benchmark::State& state) {
    BrowserScene scene(false, 1);
    Engine& engine = scene.engine;
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        SceneObject& root = engine.createObject("Label " + std::to_string(i));
        root.transform().setPosition(
            {float(i % 25) * 0.05f - 0.6f, float(i / 25) * 0.05f - 1.0f, 2});
        root.transform().setLocalScale(Vec3(0.0002f));
        root.addComponent<ui::Canvas>();
        ui::rectTransformOf(root)->sizeDelta = {200, 60};
        SceneObject& back = engine.createObject("Background", &root.transform());
        back.addComponent<ui::Image>().color = Color(0.2f, 0.2f, 0.25f, 0.9f);
        ui::rectTransformOf(back)->sizeDelta = {200, 60};
        SceneObject& label = engine.createObject("Text", &root.transform());
        auto& text = label.addComponent<ui::Text>();
        text.text = "Label " + std::to_string(i);
        text.fontSize = 24;
        ui::rectTransformOf(label)->sizeDelta = {180, 40};
    }
    engine.step(1 / 60.0f);
    for (auto _ : state) {
        scene.renderer->render();
        scene.renderer->finishGpu();
    }
    state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_StillCanvasesFrame)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Idle final : Behaviour {};

// The render world's lists after one edit, in a scene of 1,000 roots with 10 children each,
// every child with a mesh renderer (10,000 members). Arg 0: a behaviour (not a renderer) is
// switched off and on again; 1: a renderer is; 2: an object is moved to another parent. Only
// a moved subtree can change the order of the members already there, so 0 and 1 should cost
// a tiny fraction of 2, which walks the scene.
void BM_RenderWorldAfterEdit(benchmark::State& state) {
    io::EngineWith<render::registerModule> engine;
    engine.log().setConsole(false);
    std::vector<SceneObject*> children;
    for (int r = 0; r < 1000; ++r) {
        SceneObject& root = engine.createObject("Root " + std::to_string(r));
        for (int c = 0; c < 10; ++c) {
            SceneObject& child = engine.createObject("Child", &root.transform());
            child.addComponent<render::MeshRenderer>();
            children.push_back(&child);
        }
    }
    Idle& idle = children[5000]->addComponent<Idle>();
    render::RenderWorld& world = render::RenderWorld::of(engine);
    world.members(render::RenderWorld::Kind::Mesh);
    const int edit = int(state.range(0));
    std::size_t i = 0;
    for (auto _ : state) {
        ++i;
        if (edit == 0) {
            idle.setEnabled(false);
            idle.setEnabled(true);
        } else if (edit == 1) {
            auto* r = children[(i * 7919) % children.size()]->getComponent<render::MeshRenderer>();
            r->setEnabled(false);
            world.members(render::RenderWorld::Kind::Mesh);
            r->setEnabled(true);
        } else {
            SceneObject& child = *children[(i * 7919) % children.size()];
            child.transform().setParent(
                children[(i * 104729) % children.size()]->transform().parent(), false);
        }
        benchmark::DoNotOptimize(world.members(render::RenderWorld::Kind::Mesh).size());
    }
}
BENCHMARK(BM_RenderWorldAfterEdit)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hw
