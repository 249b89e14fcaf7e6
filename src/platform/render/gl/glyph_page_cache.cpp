#include "platform/render/gl/glyph_page_cache.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace hw::gl {
namespace {

// The size of a level: halved per level, at least 1.
int levelSize(int size, int level) {
    return std::max(1, size >> level);
}

// Texels [x0, x1) x [y0, y1) of a straight-alpha RGBA level made from the one above (`above`,
// `aw` x `ah`): each the mean of the up to four texels below it, their colours weighted by
// alpha so that transparent texels lend no colour to the edges.
void reduce(const std::uint8_t* above, int aw, int ah, std::uint8_t* level, int w, int x0, int y0,
            int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            unsigned sum[4] = {0, 0, 0, 0}, n = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const int sx = std::min(2 * x + dx, aw - 1), sy = std::min(2 * y + dy, ah - 1);
                    const std::uint8_t* p = above + (std::size_t(sy) * aw + sx) * 4;
                    for (int c = 0; c < 3; ++c) sum[c] += unsigned(p[c]) * p[3];
                    sum[3] += p[3];
                    ++n;
                }
            }
            std::uint8_t* out = level + (std::size_t(y) * w + x) * 4;
            for (int c = 0; c < 3; ++c) out[c] = std::uint8_t(sum[3] ? sum[c] / sum[3] : 0);
            out[3] = std::uint8_t((sum[3] + n / 2) / n);
        }
    }
}

}  // namespace

GlyphPageCache::~GlyphPageCache() {
    for (auto& [id, entry] : pages_) glDeleteTextures(1, &entry.name);
}

unsigned GlyphPageCache::texture(const render::GlyphPage& page) {
    Entry& e = pages_[page.id];
    if (e.name != 0 && e.version == page.version) return e.name;
    const bool fresh =
        e.name == 0 || e.width != page.width || e.height != page.height || e.rgba != page.rgba;
    if (fresh) {
        if (e.name == 0) glGenTextures(1, &e.name);
        glBindTexture(GL_TEXTURE_2D, e.name);
        e.width = page.width;
        e.height = page.height;
        e.rgba = page.rgba;
        e.levels.clear();
        int levels = 1;
        if (page.rgba) {
            while (levelSize(page.width, levels - 1) > 1 || levelSize(page.height, levels - 1) > 1)
                ++levels;
            for (int l = 1; l < levels; ++l) {
                e.levels.emplace_back(std::size_t(levelSize(page.width, l)) *
                                      levelSize(page.height, l) * 4);
            }
        }
        // A page starts transparent: its levels go up as they are (zero) and only what its
        // log says changed since is made again below.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int l = 0; l < levels; ++l) {
            const std::uint8_t* pixels = l == 0 ? page.pixels : e.levels[std::size_t(l) - 1].data();
            glTexImage2D(GL_TEXTURE_2D, l, page.rgba ? GL_RGBA8 : GL_R8, levelSize(page.width, l),
                         levelSize(page.height, l), 0, page.rgba ? GL_RGBA : GL_RED,
                         GL_UNSIGNED_BYTE, pixels);
            bytes_ += std::uint64_t(levelSize(page.width, l)) * levelSize(page.height, l) *
                      (page.rgba ? 4 : 1);
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        ++uploads_;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        page.rgba ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A distance page is up to date; a colour page's levels are as at version 0.
        e.version = page.rgba ? 0 : page.version;
        if (!page.rgba) return e.name;
    } else {
        glBindTexture(GL_TEXTURE_2D, e.name);
    }
    // What changed since the version held: the rectangles logged after it, when the log
    // reaches back to it; else the whole page (its levels made again from it).
    int x0 = 0, y0 = 0, x1 = page.width, y1 = page.height;
    if (!page.changes.empty() && page.changes.front().version <= e.version + 1) {
        x0 = page.width;
        y0 = page.height;
        x1 = y1 = 0;
        for (const ChangedRegion& c : page.changes) {
            if (c.version <= e.version) continue;
            x0 = std::min(x0, c.x);
            y0 = std::min(y0, c.y);
            x1 = std::max(x1, c.x + c.width);
            y1 = std::max(y1, c.y + c.height);
        }
    }
    if (x1 > x0 && y1 > y0) upload(e, page, x0, y0, x1, y1);
    e.version = page.version;
    return e.name;
}

void GlyphPageCache::upload(Entry& e, const render::GlyphPage& page, int x0, int y0, int x1,
                            int y1) {
    const int channels = page.rgba ? 4 : 1;
    const GLenum format = page.rgba ? GL_RGBA : GL_RED;
    const auto send = [&](int level, const std::uint8_t* pixels, int rowLength, int rx0, int ry0,
                          int rx1, int ry1) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, rx0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, ry0);
        glTexSubImage2D(GL_TEXTURE_2D, level, rx0, ry0, rx1 - rx0, ry1 - ry0, format,
                        GL_UNSIGNED_BYTE, pixels);
        bytes_ += std::uint64_t(rx1 - rx0) * (ry1 - ry0) * channels;
    };
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    send(0, page.pixels, page.width, x0, y0, x1, y1);
    const std::uint8_t* above = page.pixels;
    int aw = page.width, ah = page.height;
    for (std::size_t l = 0; l < e.levels.size(); ++l) {
        const int w = levelSize(page.width, int(l) + 1), h = levelSize(page.height, int(l) + 1);
        x0 /= 2;
        y0 /= 2;
        x1 = std::min(w, (x1 + 1) / 2);
        y1 = std::min(h, (y1 + 1) / 2);
        reduce(above, aw, ah, e.levels[l].data(), w, x0, y0, x1, y1);
        send(int(l) + 1, e.levels[l].data(), w, x0, y0, x1, y1);
        above = e.levels[l].data();
        aw = w;
        ah = h;
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    ++uploads_;
}

}  // namespace hw::gl
