#pragma once
// MipChain: the smaller levels of an RGBA8 image, for trilinear sampling of a texture seen
// small or at a slant. Level 1 is half the size of the image (rounded down, at least 1), each
// further level half the one above, down to 1 x 1: the sizes OpenGL gives a texture's levels.
// Each pixel of a level is the average of the part of the level above that it covers (a box
// filter: a 2 x 2 block where the size halves exactly, fractions of up to 3 x 3 pixels where
// an odd size is rounded down), so no level is shifted or stretched against the image.
//
// Built by whoever produces the image, on its own thread (a web page's frames on the frame
// worker that decoded them), and handed to the Texture with the image (replacePixels), so the
// main thread only uploads the levels. Not thread-safe: one thread at a time.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace hw::render {

class MipChain {
public:
    struct Level {
        int width = 0;
        int height = 0;
        std::span<const std::uint8_t> pixels;  // width x height x 4, top row first
    };

    // Builds every smaller level of a width x height image (`pixels`, top row first),
    // reusing this chain's memory. Throws std::invalid_argument when the size is not
    // positive or the pixels do not hold width x height x 4 bytes.
    void build(int width, int height, std::span<const std::uint8_t> pixels);
    // No levels; the memory is kept for the next build.
    void clear();

    // The number of smaller levels held (0 for none, or for a 1 x 1 image).
    int levels() const { return int(sizes_.size()); }
    // True when the chain holds the levels of an image of this size.
    bool fits(int width, int height) const;
    // Level `i`, 1 <= i <= levels().
    Level level(int i) const;

private:
    struct Size {
        int width, height;
        std::size_t offset;
    };
    int width_ = 0;
    int height_ = 0;
    std::vector<Size> sizes_;
    std::vector<std::uint8_t> data_;
};

}  // namespace hw::render
