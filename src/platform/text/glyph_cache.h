#pragma once
// GlyphCache: glyph images packed into atlas pages, keyed by (font, glyph, raster size).
//
// Outline glyphs become signed-distance fields (one byte per pixel, 128 on the outline, larger
// inside, kSpread pixels of field around the shape), made by FreeType from the glyph's
// anti-aliased coverage (its "bsdf" renderer, several times faster than the field from the
// outline and alike at this resolution), so one image
// serves every drawn size. Colour glyphs (emoji strikes, colour layers) become RGBA images
// (straight alpha) at the font's nearest bitmap size. Each kind has its own pages; a page that
// is full stays as it is and a new page is added, so a new script never evicts what is drawn
// and rectangles handed out stay valid. A page's version rises whenever a glyph is added, so a
// renderer knows when to upload it again.
//
// The cache refers to the FontCollection it is given, which must outlive it. Same thread as
// the collection.

#include "platform/text/font_collection.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace hw::text {

enum class PixelFormat { Distance, Rgba };

struct AtlasPage {
    PixelFormat format = PixelFormat::Distance;
    int width = 0, height = 0;
    // Row 0 at the top; one byte per pixel (Distance) or four (Rgba).
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
};

struct GlyphImage {
    // Index into pages(); -1 for a glyph with nothing to draw (a space).
    int page = -1;
    // Rectangle in the page, in pixels, row 0 at the top.
    int x = 0, y = 0, width = 0, height = 0;
    // From the pen on the baseline to the image's top left corner, in raster pixels (x right,
    // y up).
    float left = 0, top = 0;
    // Pixels per em the image was made at: a drawn size scales it by size / rasterSize.
    float rasterSize = 0;
    bool colour = false;
};

class GlyphCache {
public:
    static constexpr int kDistanceSize = 48;
    static constexpr int kSpread = 6;
    static constexpr int kPageSize = 1024;

    explicit GlyphCache(FontCollection& fonts, int pageSize = kPageSize);

    // The image of a glyph, made on first use. Outline glyphs are made at `rasterSize` pixels
    // per em, colour glyphs at the strike nearest to it.
    const GlyphImage& glyph(FontId font, std::uint32_t glyph, int rasterSize = kDistanceSize);

    const std::vector<AtlasPage>& pages() const { return pages_; }
    std::size_t glyphCount() const { return glyphs_.size(); }
    // Unique among the caches of the process: with a page index, it names a page for a
    // renderer that keeps GPU copies of pages.
    std::uint64_t id() const { return id_; }

private:
    GlyphImage make(FontId font, std::uint32_t glyph, int rasterSize);
    // Packs a w x h image into a page of the format, adding one when none has room.
    int place(PixelFormat format, int w, int h, int& x, int& y);

    FontCollection& fonts_;
    int pageSize_;
    std::uint64_t id_;
    std::vector<AtlasPage> pages_;
    std::unordered_map<std::uint64_t, GlyphImage> glyphs_;
};

}  // namespace hw::text
