// New glyphs and the frames that show them, drawn by the GL renderer (headless, llvmpipe here):
// - a page of 300 Han characters none of which was drawn before: the longest frame (engine
//   step and draw, the GPU finished) until every glyph is shown, on the wall clock and in the
//   main thread's own processor time (what a busy machine does not inflate), against the
//   16.7 ms of a 60 Hz frame; beside it, what the same glyphs cost when made inline on the main
//   thread (how the atlas used to make them: one burst);
// - the first character of each of several scripts typed into a label: the longest frame until
//   it shows;
// - the bytes a new glyph sends to GL, a distance-field glyph and a colour emoji, against the
//   whole page (1 MB, or 4 MB and its levels) that every new glyph used to send.
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/render/gl/gl_context.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/glyph_page_cache.h"
#include "platform/text/text_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_module.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_service.h"

#include <benchmark/benchmark.h>
#include <unicode/utf8.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace hw {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The calling thread's processor time: what the main thread itself spent, whatever else the
// machine runs (wall-clock frames on a busy machine include time the thread was not running).
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct FrameTimes {
    double wall = 0, mainThread = 0;
};

std::string utf8(const std::u32string& text) {
    std::string out(text.size() * 4, '\0');
    std::size_t length = 0;
    for (char32_t c : text) U8_APPEND_UNSAFE(out.data(), length, c);
    out.resize(length);
    return out;
}

// `count` Han characters from `first` on, none of them drawn before in this process.
std::string hanCharacters(char32_t first, int count) {
    std::u32string text;
    for (int i = 0; i < count; ++i) text += char32_t(first + char32_t(i));
    return utf8(text);
}

// A label on a screen overlay, drawn by the GL renderer at a phone's 540 x 1170.
class LabelScene {
public:
    LabelScene() {
        engine.log().setConsole(false);
        engine.screen().setSize(540, 1170);
        renderer = std::make_unique<gl::GlRenderer>(engine);
        SceneObject& cam = engine.createObject("Camera");
        cam.addComponent<Camera>();
        SceneObject& o = engine.createObject("Overlay");
        auto& canvas = o.addComponent<ui::Canvas>();
        canvas.renderMode = ui::RenderMode::ScreenSpaceOverlay;
        SceneObject& label = engine.createObject("Label", &canvas.transform());
        text = &label.addComponent<ui::Text>();
        ui::rectTransformOf(label)->sizeDelta = {500, 1100};
        text->fontSize = 24;
        text->color = Color::white();
        frame();
    }
    ~LabelScene() { renderer.reset(); }

    FrameTimes frame() {
        const auto begin = Clock::now();
        const double cpu = threadMs();
        engine.step(1 / 60.0f);
        renderer->render();
        renderer->finishGpu();
        return {msSince(begin), threadMs() - cpu};
    }
    // Frames until the label has all its glyphs; the longest of them (wall clock and main
    // thread) and how many it took.
    std::pair<FrameTimes, int> framesUntilShown() {
        FrameTimes longest;
        int frames = 0;
        text::TextSystem& system = *text::TextSystem::shared();
        do {
            const FrameTimes f = frame();
            longest.wall = std::max(longest.wall, f.wall);
            longest.mainThread = std::max(longest.mainThread, f.mainThread);
            ++frames;
        } while ((text->block(system).pendingGlyphs > 0 || system.glyphs().pending() > 0) &&
                 frames < 2000);
        return {longest, frames};
    }

    io::EngineWith<ui::registerModule> engine;
    std::unique_ptr<gl::GlRenderer> renderer;
    ui::Text* text = nullptr;
};

void BM_NewHanPageArrives(benchmark::State& state) {
    LabelScene scene;
    char32_t first = 0x5000;
    FrameTimes longest;
    double frames = 0, toAll = 0;
    for (auto _ : state) {
        scene.text->text = hanCharacters(first, 300);
        first += 300;
        const auto begin = Clock::now();
        const auto [frame, count] = scene.framesUntilShown();
        toAll = msSince(begin);
        longest.wall = std::max(longest.wall, frame.wall);
        longest.mainThread = std::max(longest.mainThread, frame.mainThread);
        frames = count;
    }
    state.counters["longest_frame_ms"] = longest.wall;
    state.counters["longest_main_thread_ms"] = longest.mainThread;
    state.counters["frames_to_all"] = frames;
    state.counters["ms_to_all"] = toAll;
}
BENCHMARK(BM_NewHanPageArrives)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same 300 new glyphs made on the calling thread, as one burst.
void BM_NewHanPageInline(benchmark::State& state) {
    text::TextSystem system;  // glyphs made where they are asked for
    char32_t first = 0x6000;
    for (auto _ : state) {
        system.typesetter().layout(hanCharacters(first, 300), 24);
        first += 300;
    }
}
BENCHMARK(BM_NewHanPageInline)->Iterations(3)->Unit(benchmark::kMillisecond);

// One character of a script not drawn before, typed into the label.
void BM_FirstGlyphOfAScript(benchmark::State& state, const char* character) {
    LabelScene scene;
    scene.text->text = "Typed: ";
    scene.framesUntilShown();
    FrameTimes longest;
    for (auto _ : state) {
        scene.text->text = std::string("Typed: ") + character;
        const FrameTimes frame = scene.framesUntilShown().first;
        longest.wall = std::max(longest.wall, frame.wall);
        longest.mainThread = std::max(longest.mainThread, frame.mainThread);
        state.PauseTiming();
        scene.text->text = "Typed: ";
        scene.framesUntilShown();
        state.ResumeTiming();
    }
    state.counters["longest_frame_ms"] = longest.wall;
    state.counters["longest_main_thread_ms"] = longest.mainThread;
}
BENCHMARK_CAPTURE(BM_FirstGlyphOfAScript, Han, "\u9AA8")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstGlyphOfAScript, Hangul, "\uD55C")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstGlyphOfAScript, Arabic, "\u0645")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstGlyphOfAScript, Devanagari, "\u0915")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstGlyphOfAScript, Thai, "\u0E01")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstGlyphOfAScript, Emoji, "\U0001F600")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The bytes GL receives for each new glyph of one kind, the atlas's page brought up to date
// after every glyph.
void BM_UploadBytesPerNewGlyph(benchmark::State& state, const char32_t first, bool colour) {
    std::unique_ptr<gl::GlContext> context;
    try {
        context = gl::GlContext::create({});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    text::TextSystem system;
    gl::GlyphPageCache pages;
    text::GlyphCache& glyphs = system.glyphs();
    const auto uploadAll = [&] {
        for (std::size_t i = 0; i < glyphs.pages().size(); ++i)
            pages.texture(ui::glyphPage(glyphs, int(i)));
    };
    // The first glyph makes the page (a whole upload); the next ones are what is measured.
    system.typesetter().layout(utf8(std::u32string(1, first)), 24);
    uploadAll();
    char32_t next = first + 1;
    std::uint64_t bytes = 0, made = 0;
    for (auto _ : state) {
        const std::uint64_t before = pages.bytesUploaded();
        const std::size_t glyphsBefore = glyphs.glyphCount();
        system.typesetter().layout(utf8(std::u32string(1, next++)), 24);
        uploadAll();
        bytes += pages.bytesUploaded() - before;
        made += glyphs.glyphCount() - glyphsBefore;
    }
    const text::AtlasPage& page = glyphs.pages().back();
    const double pageBytes = double(page.pixels.size()) * (colour ? 4.0 / 3.0 : 1.0);
    state.counters["bytes_per_glyph"] = made ? double(bytes) / double(made) : 0;
    state.counters["whole_page_bytes"] = pageBytes;
}
BENCHMARK_CAPTURE(BM_UploadBytesPerNewGlyph, DistanceHan, char32_t(0x7000), false)->Iterations(200);
BENCHMARK_CAPTURE(BM_UploadBytesPerNewGlyph, ColourEmoji, char32_t(0x1F600), true)->Iterations(60);

}  // namespace
}  // namespace hw
