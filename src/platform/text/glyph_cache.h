#pragma once
// GlyphCache: glyph images packed into atlas pages, keyed by (font, glyph, raster size).
//
// Outline glyphs become signed-distance fields (one byte per pixel, 128 on the outline, larger
// inside, kSpread pixels of field around the shape), made by FreeType from the glyph's
// anti-aliased coverage, so one image serves every drawn size. Colour glyphs (emoji strikes,
// colour layers) become RGBA images (straight alpha) at the font's nearest bitmap size
// (glyph_rasteriser.h). Each kind has its own pages; a page that is full stays as it is and a
// new page is added, so a new script never evicts what is drawn and rectangles handed out stay
// valid. A page's version rises whenever glyphs are added, and the page keeps the rectangles
// that changed at its recent versions, so a renderer uploads only those.
//
// With `background` set, new glyphs are made on a worker thread (a page of 300 new Han
// characters is over half a second of FreeType): glyph() hands out a pending image at once
// (nothing to draw yet) and collect(), called once a frame, puts what the worker finished into
// the pages. Text laid out meanwhile has its place and its carets; its glyphs appear as they
// arrive (generation() tells a drawer that kept a layout with pending glyphs to look again).
// Without it, glyphs are made on the calling thread when first asked for.
//
// The cache refers to the FontCollection it is given, which must outlive it. Same thread as
// the collection.

#include "platform/engine/changed_region.h"
#include "platform/text/font_collection.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace hw::text {

class GlyphRasteriser;
struct GlyphBitmap;

enum class PixelFormat { Distance, Rgba };

struct AtlasPage {
    PixelFormat format = PixelFormat::Distance;
    int width = 0, height = 0;
    // Row 0 at the top; one byte per pixel (Distance) or four (Rgba).
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 0;
    // What changed at the recent versions, oldest first (at most kLoggedChanges): a version
    // older than the first one needs the whole page.
    std::vector<ChangedRegion> changes;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
};

struct GlyphImage {
    // Index into pages(); -1 for a glyph with nothing to draw (a space) or not made yet.
    int page = -1;
    // Rectangle in the page, in pixels, row 0 at the top.
    int x = 0, y = 0, width = 0, height = 0;
    // From the pen on the baseline to the image's top left corner, in raster pixels (x right,
    // y up).
    float left = 0, top = 0;
    // Pixels per em the image was made at: a drawn size scales it by size / rasterSize.
    float rasterSize = 0;
    bool colour = false;
    // Being made on the worker: asked for again after collect(), it may be there.
    bool pending = false;
};

class GlyphCache {
public:
    static constexpr int kDistanceSize = 48;
    static constexpr int kSpread = 6;
    static constexpr int kPageSize = 1024;
    static constexpr std::size_t kLoggedChanges = 64;

    explicit GlyphCache(FontCollection& fonts, int pageSize = kPageSize, bool background = false);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // The image of a glyph, made on first use (or queued for the worker, see above). Outline
    // glyphs are made at `rasterSize` pixels per em, colour glyphs at the strike nearest to it.
    const GlyphImage& glyph(FontId font, std::uint32_t glyph, int rasterSize = kDistanceSize);

    // Puts the glyphs the worker finished into the pages (each page's version rising once);
    // with `wait`, first waits for every glyph asked for. True when any arrived.
    bool collect(bool wait = false);
    // Rises with every collect() that brought glyphs.
    std::uint64_t generation() const { return generation_; }
    // Glyphs asked for and not in the pages yet.
    std::size_t pending() const { return pending_; }

    const std::vector<AtlasPage>& pages() const { return pages_; }
    std::size_t glyphCount() const { return glyphs_.size(); }
    // Unique among the caches of the process: with a page index, it names a page for a
    // renderer that keeps GPU copies of pages.
    std::uint64_t id() const { return id_; }

private:
    // Packs the image into a page (the page's change not logged yet); the image's place.
    GlyphImage store(const GlyphBitmap& bitmap);
    // Packs a w x h image into a page of the format, adding one when none has room.
    int place(PixelFormat format, int w, int h, int& x, int& y);
    // Logs the change of every page touched since the last call and raises its version.
    void publish();

    FontCollection& fonts_;
    int pageSize_;
    std::uint64_t id_;
    std::vector<AtlasPage> pages_;
    std::unordered_map<std::uint64_t, GlyphImage> glyphs_;
    // Per page, the rectangle covering what was stored and not published yet (width 0: none).
    std::vector<ChangedRegion> unpublished_;
    std::unique_ptr<GlyphRasteriser> worker_;
    std::size_t pending_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace hw::text
