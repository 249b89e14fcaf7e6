#pragma once
// FrameTarget: the offscreen framebuffer every camera draws into, headless or windowed: a
// multisampled colour and depth buffer, resolved into a plain RGBA8 image for read-back and
// for presenting in a window.
//
// Needs a current GL context; used on that context's thread.

#include "platform/engine/math.h"

#include <cstdint>
#include <vector>

namespace hw::gl {

class FrameTarget {
public:
    // samples: 1 draws without multisampling; more are clamped to what the driver offers.
    explicit FrameTarget(int samples);
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Reallocates when the size changed; throws std::invalid_argument for a size below 1 or
    // beyond the driver's limit.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

    // Binds the framebuffer to draw into, with the viewport covering it.
    void bindForDrawing() const;
    // Resolves the multisampled image (no-op without multisampling).
    void resolve() const;
    // The resolved image as RGBA8, top row first (resolve() first).
    std::vector<std::uint8_t> readPixels() const;
    // Copies the resolved image into the default framebuffer, scaled to `size`.
    void blitToDefault(Vec2i size) const;

private:
    void release();

    int requestedSamples_;
    int samples_ = 1;
    int width_ = 0, height_ = 0;
    unsigned drawFbo_ = 0, colorRb_ = 0, depthRb_ = 0;  // multisampled (when samples_ > 1)
    unsigned resolveFbo_ = 0, resolveTex_ = 0, resolveDepthRb_ = 0;
};

}  // namespace hw::gl
