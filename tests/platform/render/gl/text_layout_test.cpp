// Text layout against the real glyph atlas (DejaVu Sans): line breaks, wrapping, clipping
// and alignment, in canvas units.

#include "platform/render/gl/text_layout.h"
#include "platform/render/gl/glyph_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace hw::gl::test {
namespace {

// Runs short strings through layoutText at size 20 and checks the returned glyph quads by count,
// edges and number of lines. The fixture holds one atlas per test and two helpers: layout fills in
// the request, and lineBottoms reduces the quads to one entry per line of text. The y axis points
// up, so the first line sits at the rect's top edge, y + height, and later lines have smaller y.
// The last test needs no fixture, since it checks how constructing an atlas fails.
class TextLayoutTest : public ::testing::Test {
protected:
    GlyphAtlas atlas{GlyphAtlas::defaultFontFile()};

    std::vector<GlyphQuad> layout(std::string_view text, ui::Rect rect, bool wrap = true,
                                  ui::TextAnchor anchor = ui::TextAnchor::UpperLeft) {
        return layoutText(atlas, {text, 20, anchor, wrap, rect});
    }
    // Distinct glyph bottoms rounded to whole units: one per line for letters on the baseline.
    static std::set<int> lineBottoms(const std::vector<GlyphQuad>& quads) {
        std::set<int> out;
        // Dividing by 10 puts bottoms into ten-unit steps, so small differences between letters of
        // a line vanish: -18.4 and -17.9 both become -2. Letters with descenders could land in a
        // step of their own and count as another line.
        for (const GlyphQuad& q : quads) out.insert(int(std::lround(q.min.y / 10)));
        return out;
    }
};

TEST_F(TextLayoutTest, WrapsWholeWordsInsideTheRect) {
    const ui::Rect rect{0, -100, 70, 100};  // room for one word of this size per line
    const auto quads = layout("mmm nnn uuu", rect);
    // Stops here on a wrong count, as an empty result would let the loop below pass without
    // checking a quad.
    ASSERT_EQ(quads.size(), 9u);  // spaces draw nothing
    EXPECT_EQ(lineBottoms(quads).size(), 3u);
    for (const GlyphQuad& q : quads) {
        EXPECT_GE(q.min.x, rect.x - 2);
        EXPECT_LE(q.max.x, rect.x + rect.width + 2);
        EXPECT_LE(q.max.y, rect.y + rect.height + 1);
    }
}

TEST_F(TextLayoutTest, BreaksAtNewlinesAndSplitsWordsWiderThanALine) {
    // At 500 units wide nothing needs wrapping, so the second line can only come from the newline.
    EXPECT_EQ(lineBottoms(layout("mm\nmm", {0, -100, 500, 100})).size(), 2u);
    // Ten letters without a space on five lines means two fit in each 40 units.
    EXPECT_EQ(lineBottoms(layout("mmmmmmmmmm", {0, -100, 40, 100})).size(), 5u);
}

TEST_F(TextLayoutTest, WithoutWrapGlyphsAreClippedAtTheRectEdges) {
    const ui::Rect rect{-30, -10, 60, 20};
    const auto quads = layout("an address that does not fit", rect, false);
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(lineBottoms(quads).size(), 1u);
    for (const GlyphQuad& q : quads) {
        // No tolerance here, unlike the wrapping test: a clipped quad ends exactly at the edge.
        EXPECT_GE(q.min.x, rect.x);
        EXPECT_LE(q.max.x, rect.x + rect.width);
        // Cutting a quad also moves its texture coordinates, which must not cross over.
        EXPECT_LE(q.uvMin.x, q.uvMax.x);
    }
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlock) {
    const ui::Rect rect{0, 0, 200, 100};
    auto extent = [&](ui::TextAnchor anchor) {
        const auto quads = layout("Go", rect, true, anchor);
        // With no quads these extremes survive and the checks below fail.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const GlyphQuad& q : quads) {
            minX = std::min(minX, q.min.x);
            maxX = std::max(maxX, q.max.x);
            minY = std::min(minY, q.min.y);
            maxY = std::max(maxY, q.max.y);
        }
        return std::array<float, 4>{minX, maxX, minY, maxY};
    };
    const auto upperLeft = extent(ui::TextAnchor::UpperLeft);
    const auto middleCenter = extent(ui::TextAnchor::MiddleCenter);
    const auto lowerRight = extent(ui::TextAnchor::LowerRight);
    // The distance field's padding surrounds each glyph by a few units.
    EXPECT_NEAR(upperLeft[0], 0, 8);
    EXPECT_NEAR(upperLeft[3], 100, 12);
    // The midpoint cancels padding that is equal on both sides, which allows a tighter tolerance
    // than the edges get.
    EXPECT_NEAR((middleCenter[0] + middleCenter[1]) / 2, 100, 3);
    EXPECT_NEAR((middleCenter[2] + middleCenter[3]) / 2, 50, 6);
    EXPECT_NEAR(lowerRight[1], 200, 8);
    EXPECT_NEAR(lowerRight[2], 0, 12);
}

TEST_F(TextLayoutTest, NothingToDraw) {
    EXPECT_TRUE(layout("", {0, 0, 100, 100}).empty());
    EXPECT_TRUE(layout("   ", {0, 0, 100, 100}).empty());
    // Calls layoutText directly because the helper fixes the size at 20; here the size is 0.
    EXPECT_TRUE(
        layoutText(atlas, {"abc", 0, ui::TextAnchor::UpperLeft, true, {0, 0, 100, 100}}).empty());
}

TEST(GlyphAtlasTest, MissingFontNamesTheFileAndThePackage) {
    try {
        GlyphAtlas atlas("/nonexistent/font.ttf");
        // Reached only if the constructor did not throw.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("/nonexistent/font.ttf"), std::string::npos) << what;
        EXPECT_NE(what.find("fonts-dejavu-core"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace hw::gl::test
