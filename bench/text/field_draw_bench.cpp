// Drawing an address field of 200 mixed-script characters: the UI text laid out into glyph
// quads and the canvas's draw list built, after a typed letter (target: at most 0.2 ms) and
// on a frame where nothing changed (target: nothing laid out again).

#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/text/text_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_module.h"
#include "platform/ui/text.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace hw;

// Han, Cyrillic, Arabic, emoji and accented Latin words, 200 code points.
std::string mixedField() {
    const char* words[] = {"猫", "видео", "مرحبا", "😀", "café",
                           "狗", "книга", "سلام",  "🎉", "naïve"};
    std::string s;
    std::size_t codePoints = 0;
    for (int i = 0;; ++i) {
        for (const char c : std::string(words[i % 10]) + std::to_string(i) + " ") {
            codePoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            if (codePoints > 200) return s;
            s += c;
        }
    }
}

struct Field {
    io::EngineWith<ui::registerModule> engine;
    ui::Canvas* canvas = nullptr;
    ui::Text* text = nullptr;

    Field() {
        engine.log().setConsole(false);
        SceneObject& o = engine.createObject("Canvas");
        canvas = &o.addComponent<ui::Canvas>();
        SceneObject& label = engine.createObject("Text", &o.transform());
        text = &label.addComponent<ui::Text>();
        ui::rectTransformOf(label)->sizeDelta = {281.6f, 52};
        text->fontSize = 24;
        text->wrap = false;
    }
    std::size_t draw() {
        render::DrawList list;
        canvas->appendDrawList(list);
        return list.size();
    }
};

// Every change is a new text (a letter typed at the end): its layout is made, only the
// changed word shaped, and its quads built.
void BM_FieldDrawAfterChange(benchmark::State& state) {
    Field field;
    const std::string base = mixedField();
    std::vector<std::string> edits;
    for (char c = 'a'; c <= 'z'; ++c) edits.push_back(base + c);
    for (const std::string& e : edits) {  // fonts found and glyphs rasterised beforehand
        field.text->text = e;
        field.draw();
    }
    text::TextSystem& system = *text::TextSystem::shared();
    std::size_t i = 0, layoutsBefore = system.layouts().layoutsMade();
    const std::size_t glyphsBefore = system.glyphs().glyphCount();
    for (auto _ : state) {
        // A text the layout cache no longer holds: a fresh edit each time.
        field.text->text = edits[i % edits.size()] + std::to_string(i);
        ++i;
        benchmark::DoNotOptimize(field.draw());
    }
    state.counters["layouts"] = benchmark::Counter(
        double(system.layouts().layoutsMade() - layoutsBefore), benchmark::Counter::kAvgIterations);
    state.counters["glyphs"] = double(system.glyphs().glyphCount() - glyphsBefore);
}
BENCHMARK(BM_FieldDrawAfterChange)->Unit(benchmark::kMicrosecond);

void BM_FieldDrawUnchanged(benchmark::State& state) {
    Field field;
    field.text->text = mixedField();
    field.draw();
    const std::size_t before = text::TextSystem::shared()->layouts().layoutsMade();
    for (auto _ : state) benchmark::DoNotOptimize(field.draw());
    state.counters["layouts"] =
        double(text::TextSystem::shared()->layouts().layoutsMade() - before);
}
BENCHMARK(BM_FieldDrawUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
