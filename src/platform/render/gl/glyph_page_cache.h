#pragma once
// GlyphPageCache: the GL textures of the glyph atlas pages that draw lists show, one per page
// id. A distance page is a single-channel texture (the text shader reads red), a colour page an
// RGBA one. A page whose version moved is brought up to date with the rectangle that changed
// since the version the texture holds (new glyphs, a few kilobytes), or whole when the page's
// log of changes does not reach back that far. Distance pages are sampled bilinearly without
// mipmaps (the shader's smoothing does the rest); colour pages are mipmapped, since emoji
// strikes are drawn well below their size: their smaller levels are kept here on the CPU and
// only the part under the changed rectangle is made again and uploaded, level by level (each
// texel the alpha-weighted mean of the four below it), instead of glGenerateMipmap over the
// whole page.
//
// Owned by the draw-list painter. Needs a current GL context; used on that context's thread.

#include "platform/render/draw_list.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace hw::gl {

class GlyphPageCache {
public:
    GlyphPageCache() = default;
    ~GlyphPageCache();
    GlyphPageCache(const GlyphPageCache&) = delete;
    GlyphPageCache& operator=(const GlyphPageCache&) = delete;

    // The GL texture name of the page, brought up to date with its pixels.
    unsigned texture(const render::GlyphPage& page);

    // Uploads made, counting each update of a changed page, and the bytes they sent (every
    // level of a colour page included).
    std::uint64_t uploads() const { return uploads_; }
    std::uint64_t bytesUploaded() const { return bytes_; }

private:
    struct Entry {
        unsigned name = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        bool rgba = false;
        // A colour page's levels below the page itself, level 1 first.
        std::vector<std::vector<std::uint8_t>> levels;
    };
    // Sends the rectangle [x0, x1) x [y0, y1) of the page (and of its levels) to GL.
    void upload(Entry& e, const render::GlyphPage& page, int x0, int y0, int x1, int y1);

    std::unordered_map<std::uint64_t, Entry> pages_;
    std::uint64_t uploads_ = 0;
    std::uint64_t bytes_ = 0;
};

}  // namespace hw::gl
