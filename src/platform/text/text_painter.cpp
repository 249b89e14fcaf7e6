#include "platform/text/text_painter.h"

#include <algorithm>
#include <cmath>

namespace hw::text {
namespace {

// Bilinear sample of channel `c` of a page at texel coordinates (x, y).
float sample(const AtlasPage& page, int channels, int c, float x, float y) {
    x -= 0.5f;
    y -= 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto at = [&](int px, int py) {
        px = std::clamp(px, 0, page.width - 1);
        py = std::clamp(py, 0, page.height - 1);
        return static_cast<float>(
                   page.pixels[(static_cast<std::size_t>(py) * page.width + px) * channels + c]) /
               255.0f;
    };
    const float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    const float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// The texels of one glyph's image in its page: [x0, x1) x [y0, y1).
struct TexelRect {
    int x0, y0, x1, y1;
};

// The mean colour (straight RGB, weighted by alpha) and alpha of an RGBA page over the texel
// rectangle [x0, x1] x [y0, y1], each texel weighted by how much of it the rectangle covers
// and everything outside the glyph's image transparent: a picture drawn smaller than its image
// keeps its shapes (one bilinear sample per pixel skips texels and leaves edges jagged).
void areaSample(const AtlasPage& page, TexelRect glyph, float x0, float y0, float x1, float y1,
                float out[4]) {
    double sum[4] = {0, 0, 0, 0};
    const double weights = double(x1 - x0) * (y1 - y0);
    const int tx0 = std::max(glyph.x0, static_cast<int>(std::floor(x0)));
    const int ty0 = std::max(glyph.y0, static_cast<int>(std::floor(y0)));
    const int tx1 = std::min(glyph.x1, static_cast<int>(std::ceil(x1)));
    const int ty1 = std::min(glyph.y1, static_cast<int>(std::ceil(y1)));
    for (int ty = ty0; ty < ty1; ++ty) {
        const float wy = std::min(y1, float(ty + 1)) - std::max(y0, float(ty));
        if (wy <= 0) continue;
        for (int tx = tx0; tx < tx1; ++tx) {
            const float wx = std::min(x1, float(tx + 1)) - std::max(x0, float(tx));
            if (wx <= 0) continue;
            const std::uint8_t* p =
                page.pixels.data() + (static_cast<std::size_t>(ty) * page.width + tx) * 4;
            const double w = double(wx) * wy, a = p[3] / 255.0;
            for (int c = 0; c < 3; ++c) sum[c] += w * a * p[c] / 255.0;
            sum[3] += w * a;
        }
    }
    for (int c = 0; c < 3; ++c) out[c] = sum[3] > 0 ? float(sum[c] / sum[3]) : 0;
    out[3] = weights > 0 ? float(sum[3] / weights) : 0;
}

}  // namespace

TextBlock TextPainter::draw(std::string_view text, float size, PixelRect rect, Color ink,
                            TextAnchor alignment, bool wrap, float scroll) {
    // Blocks are laid out y up: the image's bottom row is y = 0.
    const TextRect up{rect.x, static_cast<float>(height_) - rect.y - rect.height, rect.width,
                      rect.height};
    // Lines below the image's bottom row cannot show.
    const float belowTop = static_cast<float>(height_) - rect.y;
    TextBlock block =
        layoutText(text_, {text, size, alignment, wrap, up, scroll, std::max(belowTop, 1.0f)});
    for (const GlyphQuad& q : block.quads) drawQuad(q, ink);
    return block;
}

void TextPainter::drawQuad(const GlyphQuad& q, Color ink) {
    const AtlasPage& page = text_.glyphs().pages()[static_cast<std::size_t>(q.page)];
    const bool rgba = page.format == PixelFormat::Rgba;
    const float w = q.max.x - q.min.x, h = q.max.y - q.min.y;
    if (w <= 0 || h <= 0) return;
    // Texels per image pixel, and the distance-field change over one image pixel.
    const float texelsPerPixel = (q.uvMax.x - q.uvMin.x) * static_cast<float>(page.width) / w;
    const float texelsPerRow = (q.uvMax.y - q.uvMin.y) * static_cast<float>(page.height) / h;
    // Pictures drawn smaller than their image average the texels under each pixel.
    const bool area = rgba && (texelsPerPixel > 1 || texelsPerRow > 1);
    const auto texel = [](float u, int size) { return static_cast<int>(std::lround(u * size)); };
    const TexelRect glyph{texel(q.uvMin.x, page.width), texel(1 - q.uvMax.y, page.height),
                          texel(q.uvMax.x, page.width), texel(1 - q.uvMin.y, page.height)};
    const float edge = std::max(texelsPerPixel * 0.5f / GlyphCache::kSpread, 1e-4f);
    const int x0 = std::max(0, static_cast<int>(std::floor(q.min.x)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(q.max.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(height_ - q.max.y)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(height_ - q.min.y)));
    for (int py = y0; py < y1; ++py) {
        const float up = static_cast<float>(height_ - py) - 0.5f;  // pixel centre, y up
        const float tv = (up - q.min.y) / h;
        if (tv < 0 || tv > 1) continue;
        const float v = q.uvMin.y + (q.uvMax.y - q.uvMin.y) * tv;
        const float ty = (1 - v) * static_cast<float>(page.height);
        for (int px = x0; px < x1; ++px) {
            const float tu = (static_cast<float>(px) + 0.5f - q.min.x) / w;
            if (tu < 0 || tu > 1) continue;
            const float tx =
                (q.uvMin.x + (q.uvMax.x - q.uvMin.x) * tu) * static_cast<float>(page.width);
            float color[3] = {ink.r, ink.g, ink.b};
            float alpha = 0;
            if (area) {
                float mean[4];
                const float hx = std::max(texelsPerPixel, 1.0f) * 0.5f;
                const float hy = std::max(texelsPerRow, 1.0f) * 0.5f;
                areaSample(page, glyph, tx - hx, ty - hy, tx + hx, ty + hy, mean);
                std::copy(mean, mean + 3, color);
                alpha = mean[3];
            } else if (rgba) {
                for (int c = 0; c < 3; ++c) color[c] = sample(page, 4, c, tx, ty);
                alpha = sample(page, 4, 3, tx, ty);
            } else {
                const float d = sample(page, 1, 0, tx, ty);
                alpha = std::clamp((d - 0.5f) / edge + 0.5f, 0.0f, 1.0f);
            }
            alpha *= ink.a;
            if (alpha <= 0) continue;
            std::uint8_t* dst = pixels_.data() + (static_cast<std::size_t>(py) * width_ + px) * 4;
            for (int c = 0; c < 3; ++c) {
                const float mixed =
                    static_cast<float>(dst[c]) * (1 - alpha) + color[c] * 255.0f * alpha;
                dst[c] = static_cast<std::uint8_t>(std::lround(std::clamp(mixed, 0.0f, 255.0f)));
            }
        }
    }
}

}  // namespace hw::text
