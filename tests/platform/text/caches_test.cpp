#include "platform/text/layout_cache.h"
#include "text_fixture.h"

#include <cstring>
#include <set>
#include <string>

namespace hw::text::test {
namespace {

TEST_F(TextTest, AtlasGrowsByPagesAndKeepsWhatItHandedOut) {
    // Small pages fill after a few glyphs: a new script adds pages, old rectangles stay.
    GlyphCache small(*fonts, 128);
    const GlyphImage first = small.glyph(FontCollection::kUiFont, 36);
    ASSERT_GE(first.page, 0);
    const auto& pixelsOf = [&](const GlyphImage& g) {
        const AtlasPage& page = small.pages()[static_cast<std::size_t>(g.page)];
        std::string rows;
        for (int y = 0; y < g.height; ++y) {
            rows.append(
                reinterpret_cast<const char*>(page.pixels.data()) + (g.y + y) * page.width + g.x,
                static_cast<std::size_t>(g.width));
        }
        return rows;
    };
    const std::string before = pixelsOf(first);
    for (std::uint32_t glyph = 37; glyph < 80; ++glyph) small.glyph(FontCollection::kUiFont, glyph);
    EXPECT_GT(small.pages().size(), 2u);
    EXPECT_EQ(pixelsOf(small.glyph(FontCollection::kUiFont, 36)), before);
    EXPECT_EQ(small.glyph(FontCollection::kUiFont, 36).page, first.page);
    // A distance field: inside the outline above 128, the corners outside.
    const AtlasPage& page = small.pages()[static_cast<std::size_t>(first.page)];
    EXPECT_LT(page.pixels[static_cast<std::size_t>(first.y * page.width + first.x)], 128);
    EXPECT_EQ(page.format, PixelFormat::Distance);

    // Colour emoji go to RGBA pages of their own.
    const TextLayout emoji = layout("\U0001F600");
    ASSERT_EQ(emoji.glyphs.size(), 1u);
    const GlyphImage& picture = emoji.glyphs[0].image;
    ASSERT_GE(picture.page, 0);
    const AtlasPage& rgba = glyphs->pages()[static_cast<std::size_t>(picture.page)];
    EXPECT_EQ(rgba.format, PixelFormat::Rgba);
    // The face's centre is coloured (yellow: more red and green than blue), opaque.
    const std::size_t centre =
        (static_cast<std::size_t>(picture.y + picture.height / 2) * rgba.width + picture.x +
         picture.width / 2) *
        4;
    EXPECT_EQ(rgba.pixels[centre + 3], 255);
    EXPECT_GT(rgba.pixels[centre], rgba.pixels[centre + 2] + 60);
    // Drawn at the line's size, not the strike's.
    EXPECT_NEAR(emoji.glyphs[0].height, 20, 6);
}

TEST_F(TextTest, GlyphsMadeOffThreadArriveAsTheyWouldBeMadeInline) {
    GlyphCache background(*fonts, GlyphCache::kPageSize, true);
    Typesetter typesetter(*fonts, background);
    LayoutCache layouts(typesetter);
    const std::string text = "\u732B\u72AC \U0001F600";
    const auto first = layouts.layout(text, 20);
    // Laid out at once: places and carets, but nothing to draw yet.
    EXPECT_EQ(first->pendingGlyphs, 4u);  // the space too: its glyph is looked at as well
    EXPECT_GT(first->width, 0);
    EXPECT_EQ(first->logicalCarets.size(), 5u);
    for (const PositionedGlyph& g : first->glyphs) EXPECT_EQ(g.image.page, -1);
    const std::uint64_t generation = background.generation();
    EXPECT_TRUE(background.collect(true));
    EXPECT_GT(background.generation(), generation);
    EXPECT_EQ(background.pending(), 0u);
    // The same layout asked for again has its images, the pixels those made inline.
    const auto arrived = layouts.layout(text, 20);
    EXPECT_EQ(arrived->pendingGlyphs, 0u);
    EXPECT_EQ(first->pendingGlyphs, 4u) << "a layout handed out changed";
    const TextLayout inline_ = layout(text);
    ASSERT_EQ(arrived->glyphs.size(), inline_.glyphs.size());
    for (std::size_t i = 0; i < arrived->glyphs.size(); ++i) {
        const GlyphImage &a = arrived->glyphs[i].image, &b = inline_.glyphs[i].image;
        if (b.page < 0) continue;  // the space
        ASSERT_GE(a.page, 0);
        const AtlasPage &pa = background.pages()[std::size_t(a.page)],
                        &pb = glyphs->pages()[std::size_t(b.page)];
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        const std::size_t channels = a.colour ? 4 : 1;
        for (int y = 0; y < a.height; ++y) {
            const auto row = [&](const AtlasPage& p, const GlyphImage& g) {
                return std::string(reinterpret_cast<const char*>(p.pixels.data()) +
                                       (std::size_t(g.y + y) * p.width + g.x) * channels,
                                   std::size_t(g.width) * channels);
            };
            ASSERT_EQ(row(pa, a), row(pb, b)) << "glyph " << i << " row " << y;
        }
        // Each page logs the rectangle that changed, at its version.
        const ChangedRegion& change = pa.changes.back();
        EXPECT_EQ(change.version, pa.version);
        EXPECT_LE(change.x, a.x);
        EXPECT_GE(change.x + change.width, a.x + a.width);
    }
}

TEST_F(TextTest, AnUnchangedTextIsNotShapedAgain) {
    LayoutCache cache(*typesetter, 2);
    const auto a = cache.layout("caf\u00E9", 20);
    EXPECT_EQ(cache.layout("caf\u00E9", 20), a);
    EXPECT_EQ(cache.layoutsMade(), 1u);
    const auto bigger = cache.layout("caf\u00E9", 30);
    EXPECT_NE(bigger, a);
    EXPECT_GT(bigger->width, a->width);
    cache.layout("other", 20);  // the least recently used (size 20) goes
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.layoutsMade(), 3u);
    EXPECT_NE(cache.layout("caf\u00E9", 20), a);
    EXPECT_EQ(cache.layoutsMade(), 4u);
    EXPECT_EQ(a->text, "caf\u00E9");  // a layout handed out stays valid
}

}  // namespace
}  // namespace hw::text::test
