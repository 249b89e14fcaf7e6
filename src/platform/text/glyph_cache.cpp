/*
 * Keeps rasterised glyphs in atlas pages, looked up by font, glyph and size. A missing glyph is
 * either drawn at once or queued to a worker, with a pending placeholder kept until collect brings
 * in the bitmap. Both ways pass through store, which finds room, copies the pixels and notes the
 * changed area, and then through publish, which turns the noted areas into page versions. A change
 * is not visible in a page's version or log until publish has run.
 */
#include "platform/text/glyph_cache.h"

#include "platform/text/internal/glyph_rasteriser.h"

#include <algorithm>
#include <atomic>

namespace hw::text {
namespace {

std::uint64_t key(FontId font, std::uint32_t glyph, int size) {
    // The glyph takes bits 0 to 31, the size starts at bit 32 and the font at bit 44, so sizes
    // must stay below 4096 to keep out of the font's bits.
    return (static_cast<std::uint64_t>(font) << 44) ^ (static_cast<std::uint64_t>(size) << 32) ^
           glyph;
}

std::uint64_t nextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// `region` grown to cover the rectangle.
void cover(ChangedRegion& region, int x, int y, int w, int h) {
    // Width 0 marks an empty region, the state publish resets it to.
    if (region.width == 0) {
        region = {0, x, y, w, h};
        return;
    }
    // The far edges are computed before x and y move. A region at (0, 0) of 10 x 10 joined with 5
    // x 12 at (11, 0) becomes 16 x 12 at (0, 0).
    const int x1 = std::max(region.x + region.width, x + w);
    const int y1 = std::max(region.y + region.height, y + h);
    region.x = std::min(region.x, x);
    region.y = std::min(region.y, y);
    region.width = x1 - region.x;
    region.height = y1 - region.y;
}

}  // namespace

GlyphCache::GlyphCache(FontCollection& fonts, int pageSize, bool background)
    : fonts_(fonts), pageSize_(pageSize), id_(nextId()) {
    // The worker is given the same spread, so distances mean the same whichever way a glyph is
    // drawn.
    setDistanceSpread(fonts_.library(), kSpread);
    if (background) worker_ = std::make_unique<GlyphRasteriser>(kSpread);
}

GlyphCache::~GlyphCache() = default;

const GlyphImage& GlyphCache::glyph(FontId font, std::uint32_t glyph, int rasterSize) {
    const std::uint64_t k = key(font, glyph, rasterSize);
    if (auto it = glyphs_.find(k); it != glyphs_.end()) return it->second;
    const Font& f = fonts_.font(font);
    if (worker_) {
        worker_->queue({k, f.file, f.faceIndex, f.colour, glyph, rasterSize});
        ++pending_;
        GlyphImage waiting;
        waiting.pending = true;
        // Storing the placeholder keeps later requests for this glyph from queueing it again.
        return glyphs_.emplace(k, waiting).first->second;
    }
    const GlyphImage image = store(rasteriseGlyph(f.face, f.colour, glyph, rasterSize));
    publish();
    return glyphs_.emplace(k, image).first->second;
}

bool GlyphCache::collect(bool wait) {
    if (!worker_ || pending_ == 0) return false;
    auto finished = worker_->take(wait);
    if (finished.empty()) return false;
    for (auto& [k, bitmap] : finished) glyphs_[k] = store(bitmap);
    pending_ -= finished.size();
    // Publishing once after the whole batch gives each touched page a single new version and one
    // region covering all its new glyphs.
    publish();
    ++generation_;
    return true;
}

GlyphImage GlyphCache::store(const GlyphBitmap& bitmap) {
    GlyphImage image;
    image.rasterSize = bitmap.rasterSize;
    // A glyph without pixels, such as a space, takes no atlas room but is still cached.
    if (bitmap.width == 0 || bitmap.height == 0) return image;
    const PixelFormat format = bitmap.rgba ? PixelFormat::Rgba : PixelFormat::Distance;
    const int w = bitmap.width, h = bitmap.height;
    image.page = place(format, w, h, image.x, image.y);
    if (image.page < 0) return image;
    image.width = w;
    image.height = h;
    image.left = bitmap.left;
    image.top = bitmap.top;
    image.colour = bitmap.rgba;
    // Taken only after place, which may add a page and so move the others in memory.
    AtlasPage& page = pages_[static_cast<std::size_t>(image.page)];
    const std::size_t channels = bitmap.rgba ? 4 : 1;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * channels;
    for (int row = 0; row < h; ++row) {
        // Page rows are longer than bitmap rows, so each is copied separately. In an RGBA page
        // 1024 wide, row 1 of a glyph at (11, 0) starts at byte (1024 + 11) * 4 = 4140.
        std::copy_n(
            bitmap.pixels.data() + row * rowBytes, rowBytes,
            page.pixels.data() +
                (static_cast<std::size_t>(image.y + row) * page.width + image.x) * channels);
    }
    unpublished_.resize(pages_.size());
    cover(unpublished_[static_cast<std::size_t>(image.page)], image.x, image.y, w, h);
    return image;
}

void GlyphCache::publish() {
    for (std::size_t i = 0; i < unpublished_.size(); ++i) {
        ChangedRegion& region = unpublished_[i];
        if (region.width == 0) continue;
        AtlasPage& page = pages_[i];
        // The region carries the version the page has once the change is included.
        region.version = ++page.version;
        page.changes.push_back(region);
        if (page.changes.size() > kLoggedChanges) page.changes.erase(page.changes.begin());
        region = {};
    }
}

// Fills pages in shelves, left to right and then downwards, with one pixel between neighbours. On
// a page 100 wide, glyphs of 40 x 10, 40 x 20 and 40 x 8 land at (0, 0), (41, 0) and, as 82 + 40
// exceeds 100, at (0, 21). Returns the page index, or -1 for a glyph larger than a page.
int GlyphCache::place(PixelFormat format, int w, int h, int& x, int& y) {
    if (w > pageSize_ || h > pageSize_) return -1;
    const auto fits = [&](AtlasPage& page) {
        if (page.shelfX + w > page.width) {
            page.shelfY += page.shelfHeight + 1;
            page.shelfX = 0;
            page.shelfHeight = 0;
        }
        if (page.shelfY + h > page.height) return false;
        x = page.shelfX;
        y = page.shelfY;
        page.shelfX += w + 1;
        page.shelfHeight = std::max(page.shelfHeight, h);
        return true;
    };
    // Only the newest page of a format still has room: older ones are full.
    for (int i = static_cast<int>(pages_.size()) - 1; i >= 0; --i) {
        AtlasPage& page = pages_[static_cast<std::size_t>(i)];
        if (page.format != format) continue;
        if (fits(page)) return i;
        break;
    }
    AtlasPage page;
    page.format = format;
    page.width = page.height = pageSize_;
    page.pixels.assign(
        static_cast<std::size_t>(pageSize_) * pageSize_ * (format == PixelFormat::Rgba ? 4 : 1), 0);
    pages_.push_back(std::move(page));
    // Cannot fail on an empty page, because oversized glyphs were turned away at the top; it sets
    // x and y to 0.
    fits(pages_.back());
    return static_cast<int>(pages_.size()) - 1;
}

}  // namespace hw::text
