/*
 * Turns a font's glyph into a bitmap through FreeType and copies it into an atlas page,
 * remembering the result under a packed key. A lookup goes through glyph(), which on a miss calls
 * make(); that sizes the face, loads and renders the glyph, asks place() for a rectangle and
 * writes the pixels there. FreeType's face and glyph slot are working state that the next load
 * overwrites, so the pixels are copied before make() returns.
 */
#include "platform/text/glyph_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace hw::text {
namespace {

// Packs the three values into one integer: glyph in the low 32 bits, size from bit 32, font from
// bit 44. The fields stay apart while size is below 4096.
std::uint64_t key(FontId font, std::uint32_t glyph, int size) {
    return (static_cast<std::uint64_t>(font) << 44) ^ (static_cast<std::uint64_t>(size) << 32) ^
           glyph;
}

// The bitmap strike of a colour font nearest to `size` pixels per em.
int nearestStrike(FT_Face face, int size) {
    // Needs at least one strike, which make() checks first. A tie keeps the lower index: with
    // strikes of 32 and 64 and a size of 48, both are 16 away and index 0 stays.
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        const auto distance = [&](int s) {
            return std::abs(static_cast<int>(face->available_sizes[s].y_ppem >> 6) - size);
        };
        if (distance(i) < distance(best)) best = i;
    }
    return best;
}

// Atomic, so caches built on different threads still get different ids; the first id is 1.
std::uint64_t nextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

GlyphCache::GlyphCache(FontCollection& fonts, int pageSize)
    : fonts_(fonts), pageSize_(pageSize), id_(nextId()) {
    // The spread is a property of the library's renderers, not of one glyph, so it is set here
    // before any glyph is rendered.
    FT_UInt spread = kSpread;
    FT_Property_Set(fonts_.library(), "sdf", "spread", &spread);
    FT_Property_Set(fonts_.library(), "bsdf", "spread", &spread);
}

const GlyphImage& GlyphCache::glyph(FontId font, std::uint32_t glyph, int rasterSize) {
    const std::uint64_t k = key(font, glyph, rasterSize);
    if (auto it = glyphs_.find(k); it != glyphs_.end()) return it->second;
    // Images without a page are stored too, so a blank or failed glyph is not tried again. The
    // returned reference survives later insertions, since unordered_map does not move its
    // elements.
    return glyphs_.emplace(k, make(font, glyph, rasterSize)).first->second;
}

GlyphImage GlyphCache::make(FontId id, std::uint32_t glyph, int rasterSize) {
    const Font& font = fonts_.font(id);
    FT_Face face = font.face;
    GlyphImage image;
    const bool strikes = font.colour && face->num_fixed_sizes > 0;
    if (strikes) {
        const int strike = nearestStrike(face, rasterSize);
        FT_Select_Size(face, strike);
        // y_ppem is in 64ths of a pixel, so 6976 means 109 pixels. The strike's real size is
        // recorded, not the requested one, because drawing scales by it.
        image.rasterSize = static_cast<float>(face->available_sizes[strike].y_ppem) / 64.0f;
    } else {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(rasterSize));
        image.rasterSize = static_cast<float>(rasterSize);
    }
    const FT_Int32 flags = font.colour ? FT_LOAD_COLOR : FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(face, glyph, flags) != 0) return image;
    FT_GlyphSlot slot = face->glyph;
    const bool outline = slot->format == FT_GLYPH_FORMAT_OUTLINE;
    if (outline && slot->outline.n_contours == 0) return image;  // nothing to draw
    // A field has a single channel, so outlines of colour fonts go to the normal renderer.
    const FT_Render_Mode mode =
        outline && slot->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA && !font.colour
            ? FT_RENDER_MODE_SDF
            : FT_RENDER_MODE_NORMAL;
    if (mode == FT_RENDER_MODE_SDF) {
        // Coverage first, then its distance field ("bsdf"): far faster than the field from the
        // outline, for the same result at the field's resolution.
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 ||
            FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) {
            return image;
        }
    } else if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, mode) != 0) {
        return image;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0) return image;
    // The bitmap's own pixel mode picks the page format, whatever the font's colour flag says.
    const bool rgba = bitmap.pixel_mode == FT_PIXEL_MODE_BGRA;
    const PixelFormat format = rgba ? PixelFormat::Rgba : PixelFormat::Distance;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    image.page = place(format, w, h, image.x, image.y);
    if (image.page < 0) return image;
    image.width = w;
    image.height = h;
    image.left = static_cast<float>(slot->bitmap_left);
    image.top = static_cast<float>(slot->bitmap_top);
    image.colour = rgba;
    // Taken only after place(), which may grow pages_ and move its elements.
    AtlasPage& page = pages_[static_cast<std::size_t>(image.page)];
    const int channels = rgba ? 4 : 1;
    for (int row = 0; row < h; ++row) {
        // Rows are pitch bytes apart, which can be more than the visible width.
        const std::uint8_t* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::uint8_t* dst =
            page.pixels.data() +
            (static_cast<std::size_t>(image.y + row) * page.width + image.x) * channels;
        if (!rgba) {
            // A coverage bitmap (a font without outlines) reads as a hard-edged field.
            std::copy(src, src + w, dst);
            continue;
        }
        // FreeType hands out premultiplied BGRA; the atlas keeps straight RGBA.
        for (int col = 0; col < w; ++col, src += 4, dst += 4) {
            // Undoes the premultiplication: colour 64 at alpha 128 becomes 64 * 255 / 128 = 127.
            // Zero alpha would divide by zero, so it yields black.
            const int a = src[3];
            const auto straight = [a](int c) {
                return static_cast<std::uint8_t>(a == 0 ? 0 : std::min(255, c * 255 / a));
            };
            dst[0] = straight(src[2]);
            dst[1] = straight(src[1]);
            dst[2] = straight(src[0]);
            dst[3] = static_cast<std::uint8_t>(a);
        }
    }
    ++page.version;
    return image;
}

int GlyphCache::place(PixelFormat format, int w, int h, int& x, int& y) {
    // Refused here because even an empty page could not hold it; the last fits() call relies on
    // this.
    if (w > pageSize_ || h > pageSize_) return -1;
    // Fills shelves left to right with a one pixel gap. On a 1024 page with shelfX 1000 and shelf
    // height 50, a width of 40 opens a new shelf 51 pixels lower. x and y are written only on
    // success.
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
    fits(pages_.back());
    return static_cast<int>(pages_.size()) - 1;
}

}  // namespace hw::text
