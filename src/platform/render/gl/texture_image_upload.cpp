/*
 * One image goes into a texture's level 0, its smaller levels are supplied or generated if the
 * filter is bilinear, and then the sampling parameters are set. The target's recorded size and
 * level count decide whether storage is reused or allocated anew, so they have to describe what GL
 * really holds on entry, and they are brought up to date before returning.
 */
#include "platform/render/gl/internal/texture_image_upload.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace hw::gl {

ImageUploadResult uploadImage(GlTextureImage& target, int width, int height,
                              const render::TextureImage& image, render::FilterMode filter,
                              render::WrapMode wrap) {
    ImageUploadResult result;
    glBindTexture(GL_TEXTURE_2D, target.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    result.sameSize = target.width == width && target.height == height;
    // Smaller levels of another size cannot be reused; a count of 0 makes the lambda below
    // allocate each one again.
    if (!result.sameSize) target.levels = 0;
    auto level = [&](int index, int w, int h, const std::uint8_t* pixels) {
        // Level 0 is overwritten in place when the size is unchanged, a smaller level when it was
        // allocated earlier; with target.levels = 3, level 3 is replaced and level 4 allocated.
        if (index == 0 ? result.sameSize : index <= target.levels) {
            glTexSubImage2D(GL_TEXTURE_2D, index, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        } else {
            glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels);
        }
    };
    level(0, width, height, image.pixels.data());
    result.bytes += image.pixels.size();
    // Bilinear textures are mipmapped (trilinear), so pages and images seen small or at a
    // slant do not shimmer; point-filtered ones stay exact. Levels the texture's producer
    // built are uploaded as they are; otherwise GL filters them here.
    const bool bilinear = filter == render::FilterMode::Bilinear;
    int top = 0;
    if (bilinear && image.mips.fits(width, height)) {
        for (int i = 1; i <= image.mips.levels(); ++i) {
            const render::MipChain::Level l = image.mips.level(i);
            level(i, l.width, l.height, l.pixels.data());
            result.bytes += l.pixels.size();
        }
        top = image.mips.levels();
        result.prebuiltMipmaps = true;
    } else if (bilinear) {
        glGenerateMipmap(GL_TEXTURE_2D);
        // Counts the halvings down to 1x1, neither side going below 1: 8x2 passes through 4x1, 2x1
        // and 1x1, so top is 3.
        for (int w = width, h = height; w > 1 || h > 1; ++top) {
            w = std::max(w / 2, 1);
            h = std::max(h / 2, 1);
        }
        result.generatedMipmaps = true;
    }
    // An upload that fills fewer levels does not free the others, so the larger count stays and
    // they can be overwritten later.
    target.levels = std::max(target.levels, top);
    // Sampling stops at the last level of this upload: a short chain still counts as complete, and
    // leftovers from an earlier image are not read.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, top);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    bilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, bilinear ? GL_LINEAR : GL_NEAREST);
    const GLint glWrap = wrap == render::WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrap);
    glBindTexture(GL_TEXTURE_2D, 0);
    // GlTextureImage::holds compares these four values to tell whether the texture still matches.
    target.width = width;
    target.height = height;
    target.filter = int(filter);
    target.wrap = int(wrap);
    return result;
}

}  // namespace hw::gl
