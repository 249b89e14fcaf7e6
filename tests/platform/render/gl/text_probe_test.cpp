// Pixel probes of texts in other scripts, drawn by the GL renderer on the machine's fonts: a
// CJK ideograph, a joined Arabic word right to left, a combining accent over its letter and a
// colour emoji, each as such rather than as a box, loose letters or a monochrome shape; and
// small text as its supersampled image.

#include "gl_fixture.h"

#include "platform/text/text_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace hw::gl::test {
namespace {

// Which pixels of a frame are ink, and the ink's bounding box.
struct Ink {
    int width = 0, height = 0;
    std::vector<bool> at;
    int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1, count = 0;

    bool operator()(int x, int y) const { return at[std::size_t(y) * width + x]; }
    // Columns between the first and the last inked one that have no ink.
    int emptyColumns() const {
        int empty = 0;
        for (int x = minX; x <= maxX; ++x) {
            bool any = false;
            for (int y = minY; y <= maxY && !any; ++y) any = (*this)(x, y);
            empty += any ? 0 : 1;
        }
        return empty;
    }
    // The mean x of the ink in rows [y0, y1).
    float meanX(int y0, int y1) const {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = minX; x <= maxX; ++x) {
                if ((*this)(x, y)) {
                    sum += x;
                    ++n;
                }
            }
        }
        return n ? float(sum / n) : -1;
    }
};

class TextProbeTest : public GlSceneTest {
protected:
    static constexpr int kW = 320, kH = 160;

    void SetUp() override {
        GlSceneTest::SetUp();
        camera->backgroundColor = Color::black();
        engine.screen().setSize(kW, kH);
        SceneObject& o = engine.createObject("Overlay");
        auto& canvas = o.addComponent<ui::Canvas>();
        canvas.renderMode = ui::RenderMode::ScreenSpaceOverlay;
        canvas.layoutOverlay(engine.screen());
        SceneObject& label = engine.createObject("Label", &canvas.transform());
        text = &label.addComponent<ui::Text>();
        ui::rectTransformOf(label)->sizeDelta = {kW - 20, kH - 20};
        text->fontSize = 72;
        text->color = Color::white();
        text->alignment = text::TextAnchor::MiddleCenter;
        text->wrap = false;
    }

    std::unique_ptr<render::Texture> draw(const std::string& s) {
        text->text = s;
        return renderer->renderCamera(*camera, kW, kH);
    }
    Ink ink(const std::string& s) { return inkOf(*draw(s)); }
    static Ink inkOf(const render::Texture& image) {
        Ink out;
        out.width = kW;
        out.height = kH;
        out.at.assign(std::size_t(kW) * kH, false);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const Rgba p = pixelAt(image, x, y);
                if (std::max({p[0], p[1], p[2]}) < 128) continue;
                out.at[std::size_t(y) * kW + x] = true;
                out.minX = std::min(out.minX, x);
                out.maxX = std::max(out.maxX, x);
                out.minY = std::min(out.minY, y);
                out.maxY = std::max(out.maxY, y);
                ++out.count;
            }
        }
        return out;
    }

    ui::Text* text = nullptr;
};

TEST_F(TextProbeTest, ACjkIdeographDrawsItsStrokesNotTheMissingGlyphBox) {
    const Ink cat = ink("猫");
    const Ink box = ink("\U0010FFFD");  // a private-use code point no font covers
    ASSERT_GT(cat.count, 200);
    ASSERT_GT(box.count, 50);
    // A row through the box crosses its two sides; one through the ideograph crosses many
    // strokes.
    const auto mostCrossings = [](const Ink& i) {
        int best = 0;
        for (int y = i.minY; y <= i.maxY; ++y) {
            int runs = 0;
            for (int x = i.minX; x <= i.maxX; ++x) runs += i(x, y) && (x == i.minX || !i(x - 1, y));
            best = std::max(best, runs);
        }
        return best;
    };
    EXPECT_LE(mostCrossings(box), 2);
    EXPECT_GE(mostCrossings(cat), 4);
}

TEST_F(TextProbeTest, AnArabicWordDrawsJoinedAndRightToLeft) {
    // "لبيب": every letter joins its neighbours; lam, the only tall letter, comes first.
    const Ink joined = ink("لبيب");
    // The same letters kept apart by zero-width non-joiners take their isolated forms.
    const Ink loose = ink("ل\u200Cب\u200Cي\u200Cب");
    ASSERT_GT(joined.count, 200);
    EXPECT_EQ(joined.emptyColumns(), 0) << "the letters are not joined";
    EXPECT_GT(loose.emptyColumns(), 0);
    // Lam's stem (the top third of the ink) sits at the right end: the word reads right to left.
    const int top = joined.minY + (joined.maxY - joined.minY) / 3;
    EXPECT_GT(joined.meanX(joined.minY, top), (joined.minX + joined.maxX) / 2.0f);
}

TEST_F(TextProbeTest, UrduWordsDrawJoinedThoughTheUiFontHasSomeOfTheirLetters) {
    // The UI font has keheh and farsi yeh but not heh goal or yeh barree: each word still
    // comes from one font, its letters joined.
    for (const std::string word : {"کہ", "یہ", "ٹھیک"}) {
        const Ink joined = ink(word);
        ASSERT_GT(joined.count, 200) << word;
        EXPECT_EQ(joined.emptyColumns(), 0) << word << " is drawn in loose letters";
    }
}

// A right-to-left field ending in a Latin word shows "abc ابحرم": where the directions meet
// after "c", what is typed and deleted is what the user sees beside the caret.
TEST_F(TextProbeTest, EditsWhereDirectionsMeetHappenAtTheShownCaret) {
    text->fontSize = 40;
    auto& field = text->gameObject().addComponent<ui::InputField>();
    field.textComponent = text;
    const std::string arabic = "مرحبا ";
    field.setText(arabic + "abc");
    field.activateInputField();
    // The caret's columns: what differs between the frame with and without it.
    const auto caretColumn = [&] {
        text->caretShown = true;
        const Ink with = inkOf(*renderer->renderCamera(*camera, kW, kH));
        text->caretShown = false;
        const Ink without = inkOf(*renderer->renderCamera(*camera, kW, kH));
        int sum = 0, n = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                if (with(x, y) && !without(x, y)) sum += x, ++n;
            }
        }
        return n ? sum / n : -1;
    };
    const auto shows = [&](const std::string& expected) {
        text->caretShown = false;
        const auto shown = renderer->renderCamera(*camera, kW, kH);
        const std::string kept = text->text;
        const std::optional<float> caret = text->caretX;
        text->caretX.reset();
        const Ink plain = ink(expected);
        text->text = kept;
        text->caretX = caret;
        const Ink seen = inkOf(*shown);
        return plain.at == seen.at && plain.count > 200;
    };
    for (const char* k : {"End", "ArrowLeft", "ArrowRight"}) field.typeKey(k);
    const int caret = caretColumn();
    ASSERT_GT(caret, 0);
    field.typeKey("d");
    EXPECT_TRUE(shows(arabic + "abcd")) << "the d is not after the c";
    // The caret stays beside the typed letter: ink just left of it, the space just right.
    const int after = caretColumn();
    text->caretShown = false;
    const Ink typed = inkOf(*renderer->renderCamera(*camera, kW, kH));
    const auto inkIn = [&](int x0, int x1) {
        int n = 0;
        for (int x = std::max(0, x0); x < std::min(kW, x1); ++x)
            for (int y = typed.minY; y <= typed.maxY; ++y) n += typed(x, y);
        return n;
    };
    EXPECT_GT(inkIn(after - 6, after - 1), 5);
    EXPECT_EQ(inkIn(after + 2, after + 5), 0);
    field.typeKey("Backspace");
    for (const char* k : {"ArrowLeft", "ArrowRight", "Backspace"}) field.typeKey(k);
    EXPECT_TRUE(shows(arabic + "ab")) << "Backspace took what is not before the caret";
    field.deactivateInputField();
}

TEST_F(TextProbeTest, ARightToLeftParagraphIsAlignedRightOnEveryLine) {
    // A left-aligned label (the start of its lines) with an Arabic message over three lines.
    text->fontSize = 28;
    text->alignment = text::TextAnchor::UpperLeft;
    text->wrap = true;
    const Ink message =
        ink("هل تريد إغلاق "
            "هذه اللوحة ؟");
    ASSERT_GT(message.count, 300);
    // The label's rect is [10, 310]: each line's ink ends at its right side; the short last
    // line leaves the left half empty.
    const auto rowInk = [&](int y0, int y1) {
        int minX = kW, maxX = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kW; ++x)
                if (message(x, y)) minX = std::min(minX, x), maxX = std::max(maxX, x);
        return std::pair(minX, maxX);
    };
    const int lineHeight = 33;  // DejaVu's ascent - descent at 28
    int lines = 0;
    for (int top = 10; top + lineHeight <= message.maxY + lineHeight; top += lineHeight) {
        const auto [minX, maxX] = rowInk(top + 4, top + lineHeight - 4);
        if (maxX < 0) continue;
        ++lines;
        EXPECT_NEAR(maxX, 310, 6) << "line at " << top;
    }
    EXPECT_GE(lines, 2);
    EXPECT_GT(message.minX, 20) << "no line starts at the left";
}

// New glyphs are made off the main thread: the frame that first lays the text out draws none of
// them, later frames draw them as they arrive (the atlas pages updated by their changed parts,
// colour levels included), and the last frame is the picture a snapshot makes.
TEST_F(TextProbeTest, NewGlyphsAppearInLaterFramesAsASnapshotShowsThem) {
    text->fontSize = 40;
    text->wrap = true;
    text->text = "\u8001\u8003\u8005\u8007\u8009 \U0001F419\U0001F98A";
    engine.step(1 / 60.0f);
    EXPECT_EQ(inkOf(*renderer->lastFrame()).count, 0) << "drawn before the glyphs were made";
    text::TextSystem& system = *text::TextSystem::shared();
    // Frames go on while the worker makes the glyphs (a busy machine gives it little time).
    for (int i = 0;
         i < 5000 && (system.glyphs().pending() > 0 || text->block(system).pendingGlyphs); ++i) {
        engine.step(1 / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    engine.step(1 / 60.0f);
    const auto shown = renderer->lastFrame();
    const auto snapshot = renderer->renderCamera(*camera, kW, kH);
    ASSERT_GT(inkOf(*shown).count, 1000);
    int differing = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            differing += !near(pixelAt(*shown, x, y), pixelAt(*snapshot, x, y), 8);
    EXPECT_EQ(differing, 0);
}

TEST_F(TextProbeTest, ACombiningAccentDrawsOverItsLetter) {
    const Ink plain = ink("e");
    const Ink accented = ink("e\u0301");
    ASSERT_GT(plain.count, 100);
    // The accent adds ink above the letter, within the letter's width.
    EXPECT_LT(accented.minY, plain.minY - 5);
    const float accentX = accented.meanX(accented.minY, plain.minY - 2);
    EXPECT_GT(accentX, plain.minX);
    EXPECT_LT(accentX, plain.maxX);
    EXPECT_LE(accented.maxX, plain.maxX + 3);  // not a second glyph beside it
}

TEST_F(TextProbeTest, AColourEmojiDrawsInItsColoursWhateverTheTextColour) {
    const auto image = draw("😀");
    int yellow = 0, white = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const Rgba p = pixelAt(*image, x, y);
            yellow += p[0] > 200 && p[1] > 140 && p[2] < 90;
            white += p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
    }
    EXPECT_GT(yellow, 500);  // the face, not a white shape in the text's colour
    EXPECT_LT(white, yellow / 4);
}

// Small or distant text has strokes thinner than a pixel: drawn small it looks as the same
// text drawn four times larger and averaged down to its size (each channel within a few
// levels on average over the inked pixels), not as strokes that come and go.
TEST_F(TextProbeTest, SmallTextLooksAsItsSupersampledImage) {
    const std::string words = "Follow New Resize http://127.0.0.1/";
    text->fontSize = 24;
    text->alignment = text::TextAnchor::MiddleCenter;
    text->transform().setLocalScale(Vec3(0.42f));
    const auto small = draw(words);
    constexpr int kScale = 4;
    engine.screen().setSize(kW * kScale, kH * kScale);
    text->transform().parent()->gameObject().getComponent<ui::Canvas>()->layoutOverlay(
        engine.screen());
    text->transform().setLocalScale(Vec3(0.42f * kScale));
    const auto large = renderer->renderCamera(*camera, kW * kScale, kH * kScale);
    double error = 0;
    int inked = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            int sum = 0;
            for (int dy = 0; dy < kScale; ++dy)
                for (int dx = 0; dx < kScale; ++dx)
                    sum += pixelAt(*large, x * kScale + dx, y * kScale + dy)[0];
            const double reference = double(sum) / (kScale * kScale);
            const int shown = pixelAt(*small, x, y)[0];
            if (reference < 8 && shown < 8) continue;
            error += std::abs(shown - reference);
            ++inked;
        }
    }
    ASSERT_GT(inked, 300);
    // Sampled once per pixel the strokes came and went: 21 levels off on average.
    EXPECT_LT(error / inked, 12.0);
}

}  // namespace
}  // namespace hw::gl::test
