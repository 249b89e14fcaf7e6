#include "text_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace hw::text::test {
namespace {

const std::string kMixed =
    "\u732B \u0432\u0438\u0434\u0435\u043E "
    "\u0645\u0631\u062D\u0628\u0627 \U0001F600 caf\u00E9";
const std::string kArabic = "\u0645\u0631\u062D\u0628\u0627";

std::vector<std::size_t> clusters(const TextLayout& l, const GlyphRun& run) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < run.glyphCount; ++i)
        out.push_back(l.glyphs[run.firstGlyph + i].cluster);
    return out;
}

// The run that holds byte `offset`.
const GlyphRun& runAt(const TextLayout& l, std::size_t offset) {
    return *std::find_if(l.runs.begin(), l.runs.end(),
                         [&](const GlyphRun& r) { return r.begin <= offset && offset < r.end; });
}

TEST_F(TextTest, MixedScriptsShapeWithTheirFontsInVisualOrder) {
    const TextLayout l = layout(kMixed);
    EXPECT_FALSE(l.rightToLeft);
    // 20 clusters: 猫, space, 5 Cyrillic, space, 5 Arabic, space, 😀, space, 4 Latin.
    EXPECT_EQ(l.logicalCarets.size(), 21u);

    const GlyphRun& han = runAt(l, 0);
    EXPECT_NE(han.font, FontCollection::kUiFont);
    EXPECT_NE(family(han.font).find("CJK"), std::string::npos) << family(han.font);
    const GlyphRun& cyrillic = runAt(l, kMixed.find("\u0432"));
    EXPECT_EQ(cyrillic.font, FontCollection::kUiFont);
    const GlyphRun& emoji = runAt(l, kMixed.find("\U0001F600"));
    EXPECT_TRUE(fonts->font(emoji.font).colour) << family(emoji.font);
    ASSERT_EQ(emoji.glyphCount, 1u);
    EXPECT_TRUE(l.glyphs[emoji.firstGlyph].image.colour);

    const GlyphRun& arabic = runAt(l, kMixed.find(kArabic));
    EXPECT_TRUE(arabic.rightToLeft);
    // Left of the Latin parts after it, right of the Cyrillic word before it.
    EXPECT_GT(arabic.x, cyrillic.x);
    EXPECT_LT(arabic.x, emoji.x);
    // Nothing is drawn twice or lost: every glyph has its place, left to right.
    for (std::size_t i = 1; i < l.runs.size(); ++i) {
        EXPECT_FLOAT_EQ(l.runs[i].x, l.runs[i - 1].x + l.runs[i - 1].width);
    }
    for (const PositionedGlyph& g : l.glyphs)
        EXPECT_NE(g.glyph, 0u) << "missing glyph at " << g.cluster;
    EXPECT_FLOAT_EQ(l.width, l.runs.back().x + l.runs.back().width);
}

TEST_F(TextTest, ArabicJoinsItsLettersAndRunsRightToLeft) {
    const TextLayout word = layout(kArabic);
    EXPECT_TRUE(word.rightToLeft);
    ASSERT_EQ(word.runs.size(), 1u);
    const std::vector<std::size_t> order = clusters(word, word.runs[0]);
    // Shown right to left: the first letter's glyph is the rightmost.
    EXPECT_TRUE(std::is_sorted(order.rbegin(), order.rend()));
    EXPECT_EQ(order.back(), 0u);
    // Joined forms differ from the letters standing alone (initial meem, medial hah).
    const auto alone = [](std::string_view letter) { return layout(letter).glyphs.at(0).glyph; };
    const auto inWord = [&](std::size_t offset) {
        return std::find_if(word.glyphs.begin(), word.glyphs.end(),
                            [&](auto& g) { return g.cluster == offset; })
            ->glyph;
    };
    EXPECT_NE(inWord(0), alone("\u0645"));
    EXPECT_NE(inWord(kArabic.find("\u062D")), alone("\u062D"));
    // Carets go right to left with the bytes.
    for (std::size_t i = 1; i < word.logicalCarets.size(); ++i) {
        EXPECT_LT(word.logicalCarets[i].x, word.logicalCarets[i - 1].x);
    }
    EXPECT_FLOAT_EQ(word.logicalCarets.front().x, word.width);
    EXPECT_FLOAT_EQ(word.logicalCarets.back().x, 0);
}

struct ClusterCase {
    const char* name;
    std::string text;
    bool colour;
};

class SingleCluster : public TextTest, public ::testing::WithParamInterface<ClusterCase> {};

// Every glyph of one grapheme cluster shares one shaping cluster and the caret skips it whole.
TEST_P(SingleCluster, ShapesAsOneClusterWithOneCaretStep) {
    const TextLayout l = layout(GetParam().text);
    ASSERT_FALSE(l.glyphs.empty());
    for (const PositionedGlyph& g : l.glyphs) {
        EXPECT_EQ(g.cluster, 0u);
        EXPECT_NE(g.glyph, 0u);
        EXPECT_EQ(g.image.colour, GetParam().colour);
    }
    ASSERT_EQ(l.logicalCarets.size(), 2u);
    EXPECT_FLOAT_EQ(l.logicalCarets[0].x, 0);
    EXPECT_FLOAT_EQ(l.logicalCarets[1].x, l.width);
    EXPECT_GT(l.width, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SingleCluster,
    ::testing::Values(ClusterCase{"CombiningAccent", "e\u0301", false},
                      ClusterCase{"Flag", "\U0001F1EB\U0001F1F7", true},
                      ClusterCase{"FamilyEmoji",
                                  "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466",
                                  true},
                      ClusterCase{"DevanagariConjunct", "\u0915\u094D\u0937", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, AFamilyIsOneGlyphNotFourPeople) {
    const TextLayout l = layout("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
    EXPECT_EQ(l.glyphs.size(), 1u);
}

TEST_F(TextTest, MixedDirectionCaretsInVisualOrder) {
    // "ab" then an Arabic word: the Arabic shows to the right, its first letter rightmost.
    const std::string text = "ab \u0645\u0631";
    const TextLayout l = layout(text);
    EXPECT_FALSE(l.rightToLeft);
    ASSERT_EQ(l.visualCarets.size(), 6u);
    EXPECT_TRUE(std::is_sorted(l.visualCarets.begin(), l.visualCarets.end(),
                               [](const CaretPlace& a, const CaretPlace& b) { return a.x < b.x; }));
    // After the space (offset 3) and at the end (7, after the Arabic word's last letter) the
    // caret stands at the Arabic word's left end; after its first letter (5), between the two.
    const auto caretX = [&](std::size_t offset) {
        return std::find_if(l.logicalCarets.begin(), l.logicalCarets.end(),
                            [&](const Caret& c) { return c.offset == offset; })
            ->x;
    };
    EXPECT_LT(caretX(2), caretX(3));
    EXPECT_GT(caretX(5), caretX(7));
    EXPECT_FLOAT_EQ(caretX(3), caretX(7));
    // Visually the line's right end is before the Arabic word's first letter.
    EXPECT_EQ(l.visualCarets.back().left, 3u);
    EXPECT_EQ(l.visualCarets.back().right, 3u);
    EXPECT_FLOAT_EQ(l.visualCarets.back().x, l.width);
    EXPECT_EQ(l.visualCarets.front().left, 0u);
    // Where the directions meet, the place is after the space on its left side and after the
    // Arabic word's last letter on its right side.
    const CaretPlace& meeting = l.visualCarets[3];
    EXPECT_FLOAT_EQ(meeting.x, caretX(3));
    EXPECT_EQ(meeting.left, 3u);
    EXPECT_FALSE(meeting.leftRightToLeft);
    EXPECT_EQ(meeting.right, 7u);
    EXPECT_TRUE(meeting.rightRightToLeft);
}

TEST_F(TextTest, AWordWhoseLettersTwoFontsShareComesFromOneFont) {
    // The UI font has some Urdu letters (keheh, farsi yeh) and lacks others (heh goal, yeh
    // barree): the sentence is one run of one script, drawn in one font that has them all.
    const std::string urdu = "یہ ہے کہ میں ٹھیک ہوں";
    const TextLayout l = layout(urdu);
    EXPECT_TRUE(l.rightToLeft);
    std::set<FontId> used;
    for (const PositionedGlyph& g : l.glyphs) {
        used.insert(g.font);
        EXPECT_NE(g.glyph, 0u) << "missing glyph at " << g.cluster;
    }
    ASSERT_EQ(used.size(), 1u);
    EXPECT_NE(*used.begin(), FontCollection::kUiFont);
    // Latin and digits beside it keep the UI font; an emoji in the run takes a colour font.
    const TextLayout mixed = layout("ok " + urdu + " 42 \U0001F600");
    for (const GlyphRun& run : mixed.runs) {
        const std::string piece = mixed.text.substr(run.begin, run.end - run.begin);
        if (piece.find_first_not_of(' ') == std::string::npos) continue;
        if (piece.find("ok") != std::string::npos || piece.find("42") != std::string::npos) {
            EXPECT_EQ(run.font, FontCollection::kUiFont) << piece;
        } else if (piece.find("\U0001F600") != std::string::npos) {
            EXPECT_TRUE(fonts->font(run.font).colour) << piece;
        } else {
            EXPECT_EQ(run.font, *used.begin()) << piece;
        }
    }
}

TEST(UiLanguage, HanCharactersTakeTheFormsOfTheUsersRegion) {
    // 骨 and 直 are drawn differently in China and in Japan: the language picks the CJK face.
    std::map<std::string, std::string> family;
    std::map<std::string, std::uint32_t> glyph;
    for (const char* language : {"zh-CN", "ja", "ko"}) {
        FontCollection fonts(FontOptions{.language = language});
        GlyphCache glyphs(fonts);
        Typesetter typesetter(fonts, glyphs);
        const TextLayout l = typesetter.layout("\u9AA8\u76F4", 20);
        ASSERT_EQ(l.runs.size(), 1u);
        family[language] = fonts.font(l.runs[0].font).family;
        glyph[language] = l.glyphs.at(0).glyph;
    }
    EXPECT_EQ(family["zh-CN"], "Noto Sans CJK SC");
    EXPECT_EQ(family["ja"], "Noto Sans CJK JP");
    EXPECT_EQ(family["ko"], "Noto Sans CJK KR");
    EXPECT_NE(glyph["zh-CN"], glyph["ja"]) << "the same form in both regions";
}

TEST(UiLanguage, ComesFromTheLocale) {
    struct Case {
        const char *all, *messages, *lang, *expected;
    };
    const Case cases[] = {{"", "", "zh_CN.UTF-8", "zh-CN"},
                          {"ja_JP.eucJP", "", "zh_CN.UTF-8", "ja-JP"},
                          {"", "ko_KR@euro", "en_US", "ko-KR"},
                          {"", "", "C.UTF-8", "en"},
                          {"", "", "", "en"}};
    for (const Case& c : cases) {
        setenv("LC_ALL", c.all, 1);
        setenv("LC_MESSAGES", c.messages, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(uiLanguageFromLocale(), c.expected)
            << c.all << "|" << c.messages << "|" << c.lang;
    }
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
}

TEST_F(TextTest, EmptyTextHasOneCaret) {
    const TextLayout l = layout("");
    EXPECT_TRUE(l.glyphs.empty());
    ASSERT_EQ(l.logicalCarets.size(), 1u);
    EXPECT_EQ(l.width, 0);
    EXPECT_GT(l.ascent, 0);
    EXPECT_LT(l.descent, 0);
}

}  // namespace
}  // namespace hw::text::test
