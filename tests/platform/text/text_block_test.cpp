// Text blocks on the machine's fonts: line breaks, wrapping, clipping, alignment and scrolling,
// in the block's units, and glyph quads on the atlas pages the fonts need.

#include "platform/text/text_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace hw::text::test {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(system, nullptr) << TextSystem::sharedError(); }

    // Laid out with every glyph in the atlas (the shared system makes new ones on a worker).
    TextBlock layout(std::string_view text, TextRect rect, bool wrap = true,
                     TextAnchor anchor = TextAnchor::UpperLeft, float scroll = 0) {
        TextBlock block = layoutText(*system, {text, 20, anchor, wrap, rect, scroll});
        if (block.pendingGlyphs == 0) return block;
        system->glyphs().collect(true);
        return layoutText(*system, {text, 20, anchor, wrap, rect, scroll});
    }
    // Distinct line baselines rounded to whole units.
    static std::set<int> baselines(const TextBlock& block) {
        std::set<int> out;
        for (const TextLine& l : block.lines) out.insert(int(std::lround(l.origin.y)));
        return out;
    }
    static std::string lineText(const TextLine& l) { return l.layout->text; }

    TextSystem* system = TextSystem::shared();
};

TEST_F(TextLayoutTest, WrapsWholeWordsInsideTheRectAndDropsSpacesAtBreaks) {
    const TextRect rect{0, -100, 70, 100};  // room for one word of this size per line
    const TextBlock block = layout("mmm  nnn uuu", rect);
    ASSERT_EQ(block.lines.size(), 3u);
    EXPECT_EQ(lineText(block.lines[0]), "mmm");
    EXPECT_EQ(lineText(block.lines[1]), "nnn");
    EXPECT_EQ(block.lines[2].begin, 9u);  // byte offset of "uuu" in the text
    EXPECT_EQ(block.quads.size(), 9u);    // spaces draw nothing
    EXPECT_EQ(baselines(block).size(), 3u);
    for (const GlyphQuad& q : block.quads) {
        EXPECT_GE(q.min.x, rect.x - 2);
        EXPECT_LE(q.max.x, rect.x + rect.width + 2);
        EXPECT_LE(q.max.y, rect.y + rect.height + 1);
    }
}

TEST_F(TextLayoutTest, BreaksAtNewlinesAndSplitsWordsWiderThanALineBetweenClusters) {
    EXPECT_EQ(layout("mm\nmm", {0, -100, 500, 100}).lines.size(), 2u);
    EXPECT_EQ(layout("mmmmmmmmmm", {0, -100, 40, 100}).lines.size(), 5u);
    // e + combining accent stays whole on its line.
    const TextBlock accents = layout("e\u0301e\u0301e\u0301e\u0301", {0, -100, 15, 100});
    ASSERT_GT(accents.lines.size(), 1u);
    for (const TextLine& l : accents.lines) EXPECT_EQ(lineText(l), "e\u0301");
}

// Lines break where the text's script allows: between ideographs but never before closing
// punctuation, after a hyphen, at Thai word boundaries (no spaces), inside a run of ideographs
// that follows a Latin word. Each rect is one unit wider than the text `room`.
struct WrapCase {
    const char* name;
    const char* text;
    const char* room;
    std::vector<std::string> lines;
};

class TextWrapping : public TextLayoutTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(TextWrapping, BreaksAtTheOpportunitiesOfTheScript) {
    const WrapCase& c = GetParam();
    const float room = system->layouts().layout(c.room, 20)->width;
    const TextBlock block = layout(c.text, {0, -200, room + 1, 200});
    std::vector<std::string> lines;
    for (const TextLine& l : block.lines) lines.push_back(lineText(l));
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, TextWrapping,
    ::testing::Values(
        WrapCase{"Ideographs", "一二三四五六七八", "一二三四五", {"一二三四五", "六七八"}},
        WrapCase{"ClosingPunctuationStaysWithItsCharacter",
                 "一二三四五六七八九。",
                 "一二三四五六七八九",
                 {"一二三四五六七八", "九。"}},
        WrapCase{"Hyphen", "well-known", "known", {"well-", "known"}},
        WrapCase{"IdeographsAfterALatinWord",
                 "abc 日本語のテキスト",
                 "abc 日本",
                 {"abc 日本", "語のテキ", "スト"}},
        WrapCase{"ThaiWords", "ภาษาไทยง่ายนิดเดียว", "ภาษาไทย", {"ภาษาไทย", "ง่ายนิด", "เดียว"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextLayoutTest, WithoutWrapGlyphsAreClippedAtTheRectEdgesAndScroll) {
    const TextRect rect{-30, -10, 60, 20};
    const TextBlock block = layout("an address that does not fit", rect, false);
    ASSERT_FALSE(block.quads.empty());
    EXPECT_EQ(block.lines.size(), 1u);
    for (const GlyphQuad& q : block.quads) {
        EXPECT_GE(q.min.x, rect.x);
        EXPECT_LE(q.max.x, rect.x + rect.width);
        EXPECT_LE(q.uvMin.x, q.uvMax.x);
    }
    const TextBlock scrolled =
        layout("an address that does not fit", rect, false, TextAnchor::UpperLeft, 100);
    EXPECT_FLOAT_EQ(scrolled.lines[0].origin.x, block.lines[0].origin.x - 100);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlock) {
    const TextRect rect{0, 0, 200, 100};
    auto extent = [&](TextAnchor anchor) {
        const TextBlock block = layout("Go", rect, true, anchor);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const GlyphQuad& q : block.quads) {
            minX = std::min(minX, q.min.x);
            maxX = std::max(maxX, q.max.x);
            minY = std::min(minY, q.min.y);
            maxY = std::max(maxY, q.max.y);
        }
        return std::array<float, 4>{minX, maxX, minY, maxY};
    };
    const auto upperLeft = extent(TextAnchor::UpperLeft);
    const auto middleCenter = extent(TextAnchor::MiddleCenter);
    const auto lowerRight = extent(TextAnchor::LowerRight);
    // The distance field's spread surrounds each glyph by a few units.
    EXPECT_NEAR(upperLeft[0], 0, 8);
    EXPECT_NEAR(upperLeft[3], 100, 12);
    EXPECT_NEAR((middleCenter[0] + middleCenter[1]) / 2, 100, 3);
    EXPECT_NEAR((middleCenter[2] + middleCenter[3]) / 2, 50, 6);
    EXPECT_NEAR(lowerRight[1], 200, 8);
    EXPECT_NEAR(lowerRight[2], 0, 12);
}

TEST_F(TextLayoutTest, ARightToLeftParagraphKeepsItsDirectionOnEveryLineAlignedRight) {
    // An Arabic message whose last wrapped line is a Latin word and a question mark: the line
    // is still right to left, so the mark ends it on the left; every line ends at the right.
    const std::string message =
        "هل تريد إغلا"
        "ق هذه اللوحة "
        "panel?\n"
        "ok";
    const TextRect rect{0, 0, 150, 200};
    const TextBlock block = layout(message, rect);
    ASSERT_GE(block.lines.size(), 3u);
    const TextLine& last = block.lines[block.lines.size() - 2];
    ASSERT_EQ(lineText(last), "panel?");
    EXPECT_TRUE(last.layout->rightToLeft);
    const auto glyphX = [](const TextLine& line, std::size_t offset) {
        for (const PositionedGlyph& g : line.layout->glyphs)
            if (g.cluster == offset) return g.x;
        return -1.0f;
    };
    EXPECT_LT(glyphX(last, 5), glyphX(last, 0)) << "the question mark is not at the line's end";
    for (std::size_t i = 0; i + 1 < block.lines.size(); ++i) {
        const TextLine& line = block.lines[i];
        EXPECT_TRUE(line.layout->rightToLeft) << lineText(line);
        EXPECT_NEAR(line.origin.x + line.layout->width, rect.width, 0.01f) << lineText(line);
    }
    // The next paragraph has its own direction and alignment; a centred one stays centred.
    EXPECT_FALSE(block.lines.back().layout->rightToLeft);
    EXPECT_EQ(block.lines.back().origin.x, 0);
    const TextBlock centred = layout(message, rect, true, TextAnchor::UpperCenter);
    const TextLine& middle = centred.lines.front();
    EXPECT_NEAR(middle.origin.x + middle.layout->width / 2, rect.width / 2, 0.01f);
}

TEST_F(TextLayoutTest, ColourEmojiSitOnAColourPageAndOtherScriptsOnDistancePages) {
    const TextBlock block = layout("猫 مرحبا 😀", {0, 0, 400, 40}, false);
    std::set<bool> kinds;
    for (const GlyphQuad& q : block.quads) {
        const AtlasPage& page = system->glyphs().pages()[std::size_t(q.page)];
        kinds.insert(page.format == PixelFormat::Rgba);
        EXPECT_LT(q.uvMin.x, q.uvMax.x);
        EXPECT_LT(q.uvMin.y, q.uvMax.y);  // v = 1 at the top: min (bottom) is below max
    }
    EXPECT_EQ(kinds, (std::set<bool>{false, true}));
}

TEST_F(TextLayoutTest, ABoundedHeightLaysOutOnlyTheLinesThatReachIt) {
    // A hundred thousand words in paragraphs and in one long paragraph: a block bounded to 100
    // units below its top holds the same first lines as the whole layout, and few more.
    std::string words;
    for (int i = 0; i < 100000; ++i)
        words += "word" + std::to_string(i % 10) + (i % 7 ? " " : "\n");
    const std::string oneParagraph(1 << 18, 'x');
    for (const std::string* text : {&std::as_const(words), &oneParagraph}) {
        const TextRect rect{0, -100, 200, 100};
        const TextBlock whole = layoutText(*system, {*text, 20, TextAnchor::UpperLeft, true, rect});
        const TextBlock bounded =
            layoutText(*system, {*text, 20, TextAnchor::UpperLeft, true, rect, 0, 100});
        ASSERT_GT(whole.lines.size(), 1000u);
        const float lineHeight = whole.lines[0].origin.y - whole.lines[1].origin.y;
        EXPECT_GE(float(bounded.lines.size()) * lineHeight, 100.0f);
        EXPECT_LE(bounded.lines.size(), std::size_t(100 / lineHeight) + 2);
        for (std::size_t i = 0; i < bounded.lines.size(); ++i) {
            EXPECT_EQ(lineText(bounded.lines[i]), lineText(whole.lines[i]));
            EXPECT_EQ(bounded.lines[i].origin, whole.lines[i].origin);
        }
    }
    // Anchored lower or in the middle the block's place depends on every line: no bound.
    const TextBlock lower =
        layoutText(*system, {words, 20, TextAnchor::LowerLeft, true, {0, -100, 200, 100}, 0, 100});
    EXPECT_GT(lower.lines.size(), 1000u);
}

TEST_F(TextLayoutTest, NothingToDraw) {
    const TextBlock empty = layout("", {0, 0, 100, 100}, false, TextAnchor::MiddleLeft);
    EXPECT_TRUE(empty.quads.empty());
    ASSERT_EQ(empty.lines.size(), 1u);  // an empty field still shows its caret there
    EXPECT_NEAR(empty.lines[0].origin.y, 50, 20);
    EXPECT_TRUE(layout("   ", {0, 0, 100, 100}).quads.empty());
    EXPECT_TRUE(layoutText(*system, {"abc", 0, TextAnchor::UpperLeft, true, {0, 0, 100, 100}})
                    .quads.empty());
}

}  // namespace
}  // namespace hw::text::test
