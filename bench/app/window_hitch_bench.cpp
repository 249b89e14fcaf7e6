// The frames around placing, adding and closing a window in the AR browser scene, drawn by the
// GL renderer at a phone's 540 x 1170: the longest engine step (the renderer's draw not
// included), the longest draw and, for placing, the longest whole frame (the window's first
// labels bring the first glyphs) in the frames after each action, against the 16.7 ms of a
// 60 Hz frame; and the time from the placing tap to the first frame that shows the window and
// to the first frame that shows its page. Arg 0: the simulated web; 1: Chromium (a data: page,
// skipped when Chromium is not installed). Each iteration is a fresh start, the renderer's
// start-up (which compiles every shader program) not measured.
//
// Frames step by the real time they took, as the viewer does. Run with repetitions for
// medians: --benchmark_repetitions=3.
#include "apps/hoverweb/platform_setup.h"
#include "ar/place_object_front_camera.h"
#include "core/game_manager.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/scene_file.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/button_click.h"
#include "platform/web/chromium/browser_process.h"
#include "platform/web/web_view.h"
#include "windows/window_controller.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

namespace hw::app {
namespace {

const std::filesystem::path kAssets = HOVERWEB_ASSETS_DIR;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

class PhoneSession {
public:
    explicit PhoneSession(bool chromium) {
        engine.log().setConsole(false);
        engine.screen().setSize(540, 1170);
        PlatformOptions options;
        options.web = chromium ? "chromium" : "sim";
        options.render = false;
        options.site = kAssets / "sites/demo.json";
        options.environment = kAssets / "environments/room.json";
        setUpPlatform(engine, options);
        renderer = std::make_unique<gl::GlRenderer>(engine);
        io::loadScene(engine, kAssets / "scenes/ar_browser.json");
        last_ = Clock::now();
    }
    ~PhoneSession() { renderer.reset(); }

    // One frame: the engine step by the real time since the last one, then the draw. Keeps the
    // longest of each since the last reset().
    void frame() {
        const auto begin = Clock::now();
        const float dt = std::clamp(float(std::chrono::duration<double>(begin - last_).count()),
                                    1 / 120.0f, 0.1f);
        last_ = begin;
        engine.step(dt);
        const auto drawn = Clock::now();
        renderer->render();
        renderer->finishGpu();
        longestStep =
            std::max(longestStep, std::chrono::duration<double, std::milli>(drawn - begin).count());
        longestDraw = std::max(longestDraw, msSince(drawn));
        longestFrame = std::max(longestFrame, msSince(begin));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until `done` holds (false after `limit` frames).
    bool framesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    void reset() { longestStep = longestDraw = longestFrame = 0; }
    // A tap at the middle of the screen; true when it placed a window.
    bool place() {
        const std::size_t before = windows().size();
        const Vec2 centre(270, 585);
        engine.input().queueTouch(0, TouchPhase::Began, centre);
        engine.input().queueTouch(0, TouchPhase::Ended, centre);
        frame();
        return windows().size() > before;
    }
    // Frames until one draws a frame the window's page delivered.
    void untilPageShows(windows::WindowController& window) {
        framesUntil([&] { return bool(window.mainWebView); });
        const render::Texture& page = window.mainWebView->texture();
        const std::uint64_t blank = page.version();
        framesUntil([&] { return renderer->gpuCache().drawnVersion(page) > blank; });
    }

    void look(Vec3 at) {
        Transform& camera = Camera::main()->transform();
        camera.setPosition({0, 1.45f, 0});
        camera.lookAt(at, {0, 1, 0});
    }
    std::vector<windows::WindowController*> windows() {
        return engine.findObjectsOfType<windows::WindowController>();
    }

    Engine engine;
    std::unique_ptr<gl::GlRenderer> renderer;
    double longestStep = 0;
    double longestDraw = 0;
    // The longest frame, its step and its draw together.
    double longestFrame = 0;

private:
    Clock::time_point last_;
};

void BM_WindowPlaceAddClose(benchmark::State& state) {
    const bool chromium = state.range(0) == 1;
    if (chromium) {
        try {
            web::chromium::findChromium();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    double place = 0, placeDraw = 0, placeFrame = 0, add = 0, addDraw = 0, close = 0, closeDraw = 0;
    double toWindow = 0, toPage = 0;
    for (auto _ : state) {
        PhoneSession s(chromium);
        auto* placer = placement::PlaceObjectFrontCamera::Instance();
        auto& placed = *placer->m_PlacedTemplate;
        placed.getComponent<windows::WindowController>()->initialUrl =
            "data:text/html,<body style='background:%23fd0'><h1>Placed</h1></body>";
        // The floor is found, then the camera looks level, where a window may go.
        s.look({0, 0, 1.5f});
        s.frames(60);
        s.look({0, 1.45f, 2});
        if (!s.framesUntil([&] {
                return placer->currentState == placement::PlaceObjectFrontCamera::State::Preview &&
                       placer->placementAllowed();
            })) {
            state.SkipWithError("the preview never allowed placing");
            return;
        }
        s.frames(10);

        // The placing tap, until the window shows its page.
        s.reset();
        const auto tap = Clock::now();
        if (!s.place()) {
            state.SkipWithError("the tap placed no window");
            return;
        }
        toWindow = msSince(tap);
        s.untilPageShows(*s.windows().front());
        toPage = msSince(tap);
        s.frames(30);
        place = s.longestStep;
        placeDraw = s.longestDraw;
        placeFrame = s.longestFrame;

        // The add button brings the preview back; turned aside from the first window, the
        // next tap places the second.
        s.reset();
        s.windows().front()->addButton->buttonClick->press();
        s.frames(5);
        s.look({1.4f, 1.45f, 1.2f});
        s.framesUntil([&] { return placer->placementAllowed(); });
        if (!s.place() || s.windows().size() != 2) {
            state.SkipWithError("adding made no second window");
            return;
        }
        for (windows::WindowController* w : s.windows()) {
            if (w != s.windows().front()) s.untilPageShows(*w);
        }
        s.frames(30);
        add = s.longestStep;
        addDraw = s.longestDraw;

        s.reset();
        s.windows().back()->closeButton->buttonClick->press();
        s.frames(30);
        close = s.longestStep;
        closeDraw = s.longestDraw;
    }
    state.counters["place_step_ms"] = place;
    state.counters["place_draw_ms"] = placeDraw;
    state.counters["place_frame_ms"] = placeFrame;
    state.counters["add_step_ms"] = add;
    state.counters["add_draw_ms"] = addDraw;
    state.counters["close_step_ms"] = close;
    state.counters["close_draw_ms"] = closeDraw;
    state.counters["tap_to_window_ms"] = toWindow;
    state.counters["tap_to_page_ms"] = toPage;
}
BENCHMARK(BM_WindowPlaceAddClose)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hw::app
