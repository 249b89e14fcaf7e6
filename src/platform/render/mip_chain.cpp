#include "platform/render/mip_chain.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace hw::render {

namespace {

// The source pixels a destination pixel covers along one axis, and how much of each: in units
// of 1 / to of a source pixel, the destination pixel d spans [d * from, (d + 1) * from) and
// source pixel s spans [s * to, (s + 1) * to), so the weights are whole numbers summing to
// `from`.
struct Taps {
    int first = 0;
    int count = 0;
    std::uint32_t weight[3] = {};
};

std::vector<Taps> tapsFor(int from, int to) {
    std::vector<Taps> taps(std::size_t(to), Taps{});
    for (int d = 0; d < to; ++d) {
        const long begin = long(d) * from, end = long(d + 1) * from;
        Taps& t = taps[std::size_t(d)];
        t.first = int(begin / to);
        for (long s = t.first; s * to < end; ++s) {
            const long overlap = std::min(end, (s + 1) * to) - std::max(begin, s * to);
            t.weight[t.count++] = std::uint32_t(overlap);
        }
    }
    return taps;
}

// Exact halving: each pixel the rounded mean of a 2 x 2 block. A pixel is read as one 32-bit
// word and split into two words of 16-bit lanes (red and blue, green and alpha), so four
// channels are summed at once without a lane overflowing (4 x 255 + 2 < 2^16).
void halve(const std::uint8_t* src, int srcWidth, std::uint8_t* dst, int width, int height) {
    constexpr std::uint32_t kLanes = 0x00FF00FF;
    constexpr std::uint32_t kHalf = 0x00020002;  // rounds the quarter to nearest
    const std::size_t stride = std::size_t(srcWidth) * 4;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* a = src + std::size_t(2 * y) * stride;
        const std::uint8_t* b = a + stride;
        std::uint8_t* out = dst + std::size_t(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            std::uint32_t p[4];
            std::memcpy(&p[0], a + 8 * x, 8);
            std::memcpy(&p[2], b + 8 * x, 8);
            std::uint32_t even = kHalf, odd = kHalf;
            for (const std::uint32_t v : p) {
                even += v & kLanes;
                odd += (v >> 8) & kLanes;
            }
            const std::uint32_t mean = ((even >> 2) & kLanes) | (((odd >> 2) & kLanes) << 8);
            std::memcpy(out + 4 * x, &mean, 4);
        }
    }
}

// Any other reduction (an odd size rounded down, or a side already 1 pixel long).
void reduce(const std::uint8_t* src, int srcWidth, int srcHeight, std::uint8_t* dst, int width,
            int height) {
    const std::vector<Taps> columns = tapsFor(srcWidth, width);
    const std::vector<Taps> rows = tapsFor(srcHeight, height);
    const std::uint64_t total = std::uint64_t(srcWidth) * std::uint64_t(srcHeight);
    for (int y = 0; y < height; ++y) {
        const Taps& ry = rows[std::size_t(y)];
        for (int x = 0; x < width; ++x) {
            const Taps& rx = columns[std::size_t(x)];
            std::uint64_t sum[4] = {};
            for (int j = 0; j < ry.count; ++j) {
                const std::uint8_t* row =
                    src + (std::size_t(ry.first + j) * srcWidth + std::size_t(rx.first)) * 4;
                for (int i = 0; i < rx.count; ++i) {
                    const std::uint64_t w = std::uint64_t(ry.weight[j]) * rx.weight[i];
                    for (int c = 0; c < 4; ++c) sum[c] += w * row[i * 4 + c];
                }
            }
            std::uint8_t* out = dst + (std::size_t(y) * width + std::size_t(x)) * 4;
            for (int c = 0; c < 4; ++c) out[c] = std::uint8_t((sum[c] + total / 2) / total);
        }
    }
}

}  // namespace

void MipChain::build(int width, int height, std::span<const std::uint8_t> pixels) {
    if (width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * height * 4) {
        throw std::invalid_argument("mip chain of a " + std::to_string(width) + " x " +
                                    std::to_string(height) + " image with " +
                                    std::to_string(pixels.size()) + " bytes of pixels");
    }
    width_ = width;
    height_ = height;
    sizes_.clear();
    std::size_t bytes = 0;
    for (int w = width, h = height; w > 1 || h > 1;) {
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
        sizes_.push_back({w, h, bytes});
        bytes += std::size_t(w) * h * 4;
    }
    data_.resize(bytes);
    const std::uint8_t* src = pixels.data();
    int srcWidth = width, srcHeight = height;
    for (const Size& s : sizes_) {
        std::uint8_t* dst = data_.data() + s.offset;
        if (srcWidth == 2 * s.width && srcHeight == 2 * s.height) {
            halve(src, srcWidth, dst, s.width, s.height);
        } else {
            reduce(src, srcWidth, srcHeight, dst, s.width, s.height);
        }
        src = dst;
        srcWidth = s.width;
        srcHeight = s.height;
    }
}

void MipChain::clear() {
    width_ = height_ = 0;
    sizes_.clear();
}

bool MipChain::fits(int width, int height) const {
    return width_ == width && height_ == height && !sizes_.empty();
}

MipChain::Level MipChain::level(int i) const {
    if (i < 1 || i > levels()) {
        throw std::out_of_range("mip level " + std::to_string(i) + " of a chain of " +
                                std::to_string(levels()));
    }
    const Size& s = sizes_[std::size_t(i - 1)];
    return {s.width, s.height,
            std::span<const std::uint8_t>(data_).subspan(s.offset,
                                                         std::size_t(s.width) * s.height * 4)};
}

}  // namespace hw::render
