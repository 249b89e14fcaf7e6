// Text layout costs: a 200-character mixed-script address field laid out after a change
// (target: at most 0.2 ms), the same field unchanged (a cache lookup), and the first
// appearance of a script (finding its font, loading it, rasterising its glyphs).

#include "platform/text/font_collection.h"
#include "platform/text/glyph_cache.h"
#include "platform/text/layout_cache.h"
#include "platform/text/text_layout.h"

#include <benchmark/benchmark.h>
#include <unicode/utf8.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace hw::text;

// 200 code points of Han, Cyrillic, Arabic, emoji and Latin with accents, no word twice (a
// store of shaped words gains nothing from repetition).
std::string mixedField() {
    const std::u32string arabic = U"بتثجحخسشصضطظعغفقكلمنهي";
    std::u32string text;
    for (char32_t k = 0; text.size() < 200; ++k) {
        text += char32_t(0x732B + k);
        text += U' ';
        for (char32_t j = 0; j < 5; ++j) text += char32_t(0x430 + (k * 5 + j) % 32);
        text += U' ';
        for (char32_t j = 0; j < 5; ++j) text += arabic[(k * 3 + j) % arabic.size()];
        text += U' ';
        text += char32_t(0x1F600 + k);
        text += U' ';
        for (char32_t j = 0; j < 3; ++j) text += char32_t(U'a' + (k * 3 + j) % 26);
        text += U"\u00E9 ";
    }
    text.resize(200);
    std::string utf8(text.size() * 4, '\0');
    std::size_t length = 0;
    for (char32_t c : text) U8_APPEND_UNSAFE(utf8.data(), length, c);
    utf8.resize(length);
    return utf8;
}

struct Stack {
    FontCollection fonts;
    GlyphCache glyphs{fonts};
    Typesetter typesetter{fonts, glyphs};
};

// Every change is a new text: a typed letter at the end, as in an address field. Only the
// changed word is shaped again.
void BM_LayoutAfterChange(benchmark::State& state) {
    Stack stack;
    const std::string field = mixedField();
    std::vector<std::string> edits;
    for (char c = 'a'; c <= 'z'; ++c) edits.push_back(field + c);
    for (const std::string& e : edits) stack.typesetter.layout(e, 24);  // fonts and glyphs known
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stack.typesetter.layout(edits[i++ % edits.size()], 24));
    }
}
BENCHMARK(BM_LayoutAfterChange)->Unit(benchmark::kMicrosecond);

// A text whose every word is new: each piece shaped by HarfBuzz (glyphs already rasterised).
void BM_LayoutAllWordsNew(benchmark::State& state) {
    const std::string field = mixedField();
    auto stack = std::make_unique<Stack>();
    stack->typesetter.layout(field, 24);
    for (auto _ : state) {
        state.PauseTiming();
        Typesetter fresh(stack->fonts, stack->glyphs);
        state.ResumeTiming();
        benchmark::DoNotOptimize(fresh.layout(field, 24));
    }
}
BENCHMARK(BM_LayoutAllWordsNew)->Unit(benchmark::kMicrosecond);

void BM_LayoutUnchanged(benchmark::State& state) {
    Stack stack;
    LayoutCache cache(stack.typesetter);
    const std::string field = mixedField();
    cache.layout(field, 24);
    for (auto _ : state) benchmark::DoNotOptimize(cache.layout(field, 24));
    state.counters["shaped"] = static_cast<double>(cache.layoutsMade() - 1);
}
BENCHMARK(BM_LayoutUnchanged)->Unit(benchmark::kMicrosecond);

// A script the text stack has not drawn yet: the fontconfig search, loading the font, shaping
// and rasterising its glyphs (distance fields, or colour images for emoji).
void BM_FirstAppearanceOfScript(benchmark::State& state, const char* text) {
    std::size_t glyphs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto stack = std::make_unique<Stack>();
        stack->typesetter.layout("a", 24);  // the UI font's own first glyph
        const std::size_t before = stack->glyphs.glyphCount();
        state.ResumeTiming();
        benchmark::DoNotOptimize(stack->typesetter.layout(text, 24));
        state.PauseTiming();
        glyphs = stack->glyphs.glyphCount() - before;
        stack.reset();
        state.ResumeTiming();
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK_CAPTURE(BM_FirstAppearanceOfScript, Han, "猫狗鱼鸟马牛羊猪鸡鸭")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstAppearanceOfScript, Devanagari, "नमस्ते दुनिया क्षत्रिय")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstAppearanceOfScript, Arabic, "مرحبا بالعالم")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstAppearanceOfScript, Emoji,
                  "😀🇫🇷👨‍👩‍👧‍👦👍🏽🎉")
    ->Unit(benchmark::kMillisecond);

}  // namespace
