#pragma once
// The upload of one texture image into one GL texture, shared by the GPU cache (on the
// renderer's thread) and the texture upload thread (on its own context): level 0 and either
// the image's own smaller levels or, for bilinear textures without them, levels GL filters.
// Needs a current GL context; leaves no texture bound.

#include "platform/render/texture.h"

#include <cstdint>

namespace hw::gl {

// A GL texture and what it holds.
struct GlTextureImage {
    unsigned name = 0;
    int width = 0, height = 0;
    int levels = 0;  // smaller levels allocated at this size
    int filter = -1, wrap = -1;

    bool holds(const render::Texture& t) const {
        return width == t.width() && height == t.height() && filter == int(t.filterMode) &&
               wrap == int(t.wrapMode);
    }
};

struct ImageUploadResult {
    std::uint64_t bytes = 0;
    bool sameSize = false;  // the image replaced one of its size in place
    bool prebuiltMipmaps = false;
    bool generatedMipmaps = false;
};

// Uploads `image` (width x height, sampled by `filter` and `wrap`) into `target.name`.
ImageUploadResult uploadImage(GlTextureImage& target, int width, int height,
                              const render::TextureImage& image, render::FilterMode filter,
                              render::WrapMode wrap);

}  // namespace hw::gl
