/*
 * Turns code points into packed distance-field bitmaps on demand and holds them twice, as one byte
 * per pixel in pixels_ and as an RGBA texture. glyph() rasterises and packs on a miss, then sets
 * changed_; texture() rebuilds the whole RGBA image only while that flag is set. Callers need to
 * request their glyphs before taking the texture, and read height() afterwards, since a new glyph
 * can double it.
 */
#include "platform/render/gl/glyph_atlas.h"

#include "platform/render/texture.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace hw::gl {

namespace {
constexpr int kMaxHeight = 4096;
}

// stb_truetype keeps a pointer into the font bytes instead of copying them, so data must stay
// alive and unmoved as long as info is used.
struct GlyphAtlas::Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

std::filesystem::path GlyphAtlas::defaultFontFile() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

GlyphAtlas::GlyphAtlas(const std::filesystem::path& fontFile) : font_(std::make_unique<Font>()) {
    std::ifstream in(fontFile, std::ios::binary);
    if (!in) {
        throw std::runtime_error("font file " + fontFile.string() +
                                 " cannot be read (DejaVu Sans comes with fonts-dejavu-core)");
    }
    font_->data.assign(std::istreambuf_iterator<char>(in), {});
    const int offset = stbtt_GetFontOffsetForIndex(font_->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font_->info, font_->data.data(), offset)) {
        throw std::runtime_error("font file " + fontFile.string() + " is not a TrueType font");
    }
    scale_ = stbtt_ScaleForMappingEmToPixels(&font_->info, kBasePixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font_->info, &ascent, &descent, &gap);
    ascent_ = float(ascent) * scale_;
    descent_ = float(descent) * scale_;
    lineGap_ = float(gap) * scale_;
    pixels_.assign(std::size_t(width_) * std::size_t(height_), 0);
}

GlyphAtlas::~GlyphAtlas() = default;

const render::Texture& GlyphAtlas::texture() {
    if (!texture_) texture_ = std::make_unique<render::Texture>();
    if (changed_) {
        std::vector<std::uint8_t> rgba(pixels_.size() * 4);
        for (std::size_t i = 0; i < pixels_.size(); ++i) {
            std::fill_n(rgba.begin() + std::ptrdiff_t(i * 4), 4, pixels_[i]);
        }
        texture_->replacePixels(width_, height_, std::move(rgba));
        changed_ = false;
    }
    return *texture_;
}

// Fills shelves from left to right, leaving a one-pixel gap after each glyph. With width 1024, a
// 30-pixel glyph at shelfX_ 1000 would end at 1030, so it opens a new shelf at x 0.
bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (w > width_) return false;
    if (shelfX_ + w > width_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // Only the height doubles, from 256 to 512 and so on up to kMaxHeight. With the row width
    // fixed, the resize leaves earlier pixels at the same index.
    while (shelfY_ + h > height_) {
        if (height_ * 2 > kMaxHeight) return false;
        height_ *= 2;
        pixels_.resize(std::size_t(width_) * std::size_t(height_), 0);
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h + 1);
    return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph(char32_t codePoint) {
    if (auto it = glyphs_.find(codePoint); it != glyphs_.end()) return it->second;

    const int index = stbtt_FindGlyphIndex(&font_->info, int(codePoint));
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font_->info, index, &advance, &bearing);
    g.advance = float(advance) * scale_;

    int w = 0, h = 0, xoff = 0, yoff = 0;
    // 0.5 (128) on the outline; the field spans kPadding pixels on either side.
    unsigned char* sdf = stbtt_GetGlyphSDF(&font_->info, scale_, index, kPadding, 128,
                                           128.0f / float(kPadding), &w, &h, &xoff, &yoff);
    // A glyph without a bitmap, or one that does not fit, is still cached below with an empty
    // rectangle and its real advance, so text keeps its spacing and the work is not repeated.
    if (sdf && w > 0 && h > 0 && place(w, h, g.x, g.y)) {
        for (int row = 0; row < h; ++row) {
            std::copy_n(sdf + std::size_t(row) * std::size_t(w), w,
                        pixels_.begin() + std::ptrdiff_t((g.y + row) * width_ + g.x));
        }
        g.width = w;
        g.height = h;
        // stb_truetype counts y downwards: a bitmap starting 36 pixels above the baseline has yoff
        // -36, stored here as +36.
        g.offset = Vec2(float(xoff), float(-yoff));
        changed_ = true;
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    return glyphs_.emplace(codePoint, g).first->second;
}

float GlyphAtlas::kerning(char32_t left, char32_t right) const {
    return float(stbtt_GetCodepointKernAdvance(&font_->info, int(left), int(right))) * scale_;
}

}  // namespace hw::gl
