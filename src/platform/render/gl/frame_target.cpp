/*
 * Holds the offscreen framebuffers a frame is drawn into and hands the finished image to a window
 * or to memory. With more than one sample, draws land in multisampled renderbuffers and resolve()
 * merges them into a single-sampled texture; with one sample they land in that texture directly. A
 * frame goes through resize(), bindForDrawing(), the draws and resolve(), then readPixels() or
 * blitToDefault(), which both read the texture. The context that made the objects must be current
 * throughout, destruction included.
 */
#include "platform/render/gl/internal/frame_target.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace hw::gl {

FrameTarget::FrameTarget(int samples) : requestedSamples_(std::max(samples, 1)) {}

FrameTarget::~FrameTarget() {
    release();
}

// GL ignores the name 0 when deleting, so this works on a target never sized or only half built.
// Zeroing the size makes the next resize() rebuild instead of returning early.
void FrameTarget::release() {
    glDeleteFramebuffers(1, &drawFbo_);
    glDeleteRenderbuffers(1, &colorRb_);
    glDeleteRenderbuffers(1, &depthRb_);
    glDeleteFramebuffers(1, &resolveFbo_);
    glDeleteTextures(1, &resolveTex_);
    glDeleteRenderbuffers(1, &resolveDepthRb_);
    drawFbo_ = colorRb_ = depthRb_ = resolveFbo_ = resolveTex_ = resolveDepthRb_ = 0;
    width_ = height_ = 0;
}

void FrameTarget::resize(int width, int height) {
    if (width == width_ && height == height_) return;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Checked before release(), so a refused size leaves the previous target usable.
    if (width < 1 || height < 1 || width > maxSize || height > maxSize) {
        throw std::invalid_argument("frame size " + std::to_string(width) + " x " +
                                    std::to_string(height) + " is outside 1 to " +
                                    std::to_string(maxSize) + " pixels");
    }
    release();
    width_ = width;
    height_ = height;
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The driver's limit wins: 8 requested with a limit of 4 gives 4. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp requires.
    samples_ = std::clamp(requestedSamples_, 1, std::max(maxSamples, 1));

    // The resolved image: a texture, so a window can show it and tests can read it.
    glGenTextures(1, &resolveTex_);
    glBindTexture(GL_TEXTURE_2D, resolveTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and with level 0 alone the texture would be
    // incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTex_, 0);

    if (samples_ > 1) {
        glGenRenderbuffers(1, &colorRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &depthRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width,
                                         height);
        glGenFramebuffers(1, &drawFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depthRb_);
    } else {
        // resolveFbo_ is still bound here, so the depth buffer joins the texture in the
        // framebuffer that is drawn into.
        glGenRenderbuffers(1, &resolveDepthRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveDepthRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  resolveDepthRb_);
    }
    // Queried before unbinding, because the check applies to whichever framebuffer is bound.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        release();
        throw std::runtime_error("the GL driver cannot draw into a " + std::to_string(width) +
                                 " x " + std::to_string(height) + " framebuffer (status 0x" +
                                 std::to_string(status) + ")");
    }
}

void FrameTarget::bindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 1 ? drawFbo_ : resolveFbo_);
    glViewport(0, 0, width_, height_);
}

void FrameTarget::resolve() const {
    // With one sample the draws already went into the texture.
    if (samples_ <= 1) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Call resolve() first, or a multisampled target yields an older or undefined image. A target
// without a size gives an empty vector.
std::vector<std::uint8_t> FrameTarget::readPixels() const {
    const std::size_t row = std::size_t(width_) * 4;
    std::vector<std::uint8_t> pixels(row * std::size_t(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    // Rows of 4-byte pixels are always a multiple of 4, so GL adds no padding and the buffer size
    // matches exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL counts rows from the bottom; images keep the top row first.
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in; with height 5, rows 0 and 4 then 1 and 3 trade places, and
    // row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = pixels.data() + std::size_t(y) * row;
        std::uint8_t* b = pixels.data() + std::size_t(height_ - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return pixels;
}

void FrameTarget::blitToDefault(Vec2i size) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Stretches the image when `size` differs from the target's, hence the linear filter.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace hw::gl
