#pragma once
// GlyphPageCache: the GL textures of the glyph atlas pages that draw lists show, one per page
// id. A distance page is a single-channel texture (the text shader reads red), a colour page an
// RGBA one; a page is uploaded again only when its version changed since the last upload.
// Distance pages are sampled bilinearly without mipmaps (the shader's smoothing does the
// rest); colour pages are mipmapped, since emoji strikes are drawn well below their size.
//
// Owned by the draw-list painter. Needs a current GL context; used on that context's thread.

#include "platform/render/draw_list.h"

#include <cstdint>
#include <unordered_map>

namespace hw::gl {

class GlyphPageCache {
public:
    GlyphPageCache() = default;
    ~GlyphPageCache();
    GlyphPageCache(const GlyphPageCache&) = delete;
    GlyphPageCache& operator=(const GlyphPageCache&) = delete;

    // The GL texture name of the page, brought up to date with its pixels.
    unsigned texture(const render::GlyphPage& page);

    // Pages uploaded, counting re-uploads of a changed page.
    std::uint64_t uploads() const { return uploads_; }

private:
    struct Entry {
        unsigned name = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
    };
    std::unordered_map<std::uint64_t, Entry> pages_;
    std::uint64_t uploads_ = 0;
};

}  // namespace hw::gl
