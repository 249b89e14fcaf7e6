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
#include "bench/support/phone_session.h"
#include "placement/place_object_front_camera.h"
#include "platform/ui/button.h"
#include "platform/ui/button_click.h"
#include "platform/web/chromium/browser_process.h"
#include "windows/window_controller.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

namespace hw::app {
namespace {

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
