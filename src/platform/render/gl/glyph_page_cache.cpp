/*
 * Looks a page up by id, returns its texture at once when the stored version matches, and
 * otherwise uploads the whole page, reallocating storage only when the size differs from the last
 * upload. The texture gets bound only when an upload happens, so callers cannot rely on the
 * binding.
 */
#include "platform/render/gl/glyph_page_cache.h"

#include <epoxy/gl.h>

namespace hw::gl {

GlyphPageCache::~GlyphPageCache() {
    for (auto& [id, entry] : pages_) glDeleteTextures(1, &entry.name);
}

unsigned GlyphPageCache::texture(const render::GlyphPage& page) {
    Entry& e = pages_[page.id];
    // A fresh entry also has version 0, so the name check is what guarantees the first upload.
    if (e.name != 0 && e.version == page.version) return e.name;
    if (e.name == 0) glGenTextures(1, &e.name);
    glBindTexture(GL_TEXTURE_2D, e.name);
    // Single-channel rows can have any byte length; with the default alignment of 4, a 5-pixel row
    // would be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = page.rgba ? GL_RGBA : GL_RED;
    if (e.width == page.width && e.height == page.height) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, page.width, page.height, format, GL_UNSIGNED_BYTE,
                        page.pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, page.rgba ? GL_RGBA8 : GL_R8, page.width, page.height, 0,
                     format, GL_UNSIGNED_BYTE, page.pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        page.rgba ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (page.rgba) glGenerateMipmap(GL_TEXTURE_2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    e.version = page.version;
    e.width = page.width;
    e.height = page.height;
    ++uploads_;
    return e.name;
}

}  // namespace hw::gl
