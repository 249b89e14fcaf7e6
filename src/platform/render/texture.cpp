/*
 * Holds a picture as RGBA bytes, four per pixel, in a shared image that readers can lease while
 * the texture goes on changing. Writers leave a leased image alone: they work on a copy, or
 * replacePixels puts a new image in its place. Each change of content raises version_ and drops or
 * replaces the mip chain, which would otherwise show older pixels.
 */
#include "platform/render/texture.h"

#include "platform/io/json_reader.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace hw::render {

namespace {
// Rounds to the nearest step, so 0.5 gives 127.5 and is stored as 128; getPixel then returns 128 /
// 255, about 0.502.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(math::clamp01(v) * 255.0f));
}

// Zero passes: such a texture simply has an empty pixel buffer.
void checkSize(int width, int height) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("texture size " + std::to_string(width) + " x " +
                                    std::to_string(height) + " is negative");
    }
}
}  // namespace

Texture::Texture(int width, int height, Color fillColor) {
    resize(width, height, fillColor);
}

std::unique_ptr<Texture> Texture::loadImage(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // Read like every other file (regular files within the size limit only), then decoded.
    const std::string bytes = io::readFileText(file);
    // The decoder takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw io::FileError(file.string(), "", "the image is too large to decode");
    }
    // The final 4 asks for RGBA whatever the file holds; channels only receives the file's own
    // count.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        throw io::FileError(file.string(), "",
                            std::string("cannot read the image: ") + stbi_failure_reason());
    }
    std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    auto texture = std::make_unique<Texture>();
    texture->replacePixels(w, h, std::move(pixels));
    texture->setName(file.stem().string());
    return texture;
}

// Takes over the caller's buffer without copying it. Both checks come before the first assignment,
// so a throw leaves the texture as it was. Mips that do not fit the new size stay with the caller,
// and the texture is left without a chain.
std::vector<std::uint8_t> Texture::replacePixels(int width, int height,
                                                 std::vector<std::uint8_t>&& pixels,
                                                 MipChain* mips) {
    checkSize(width, height);
    const std::size_t expected = static_cast<std::size_t>(width) * height * 4;
    if (pixels.size() != expected) {
        throw std::invalid_argument("texture pixels hold " + std::to_string(pixels.size()) +
                                    " bytes, expected " + std::to_string(expected) + " for " +
                                    std::to_string(width) + " x " + std::to_string(height));
    }
    width_ = width;
    height_ = height;
    const bool withMips = mips && mips->fits(width, height);
    if (leased()) {
        // The leased image stays as it is; its buffers go back to nobody.
        auto image = std::make_shared<TextureImage>();
        image->pixels = std::move(pixels);
        if (withMips) image->mips = std::exchange(*mips, {});
        image_ = std::move(image);
        ++version_;
        return {};
    }
    // After the swap, pixels holds the previous buffer, which is returned for the caller to reuse;
    // a previous mip chain goes back through mips in the same way.
    image_->pixels.swap(pixels);
    if (withMips) {
        std::swap(image_->mips, *mips);
    } else {
        image_->mips.clear();
    }
    ++version_;
    return std::move(pixels);
}

// Counts one reader per lease, however often the returned pointer is copied. The deleter frees
// nothing itself: it holds a share of the image, so a lease can outlive the texture, and lowers
// the count when the last copy goes. The release order keeps the reader's accesses ahead of that
// decrement for a thread that reads the count with acquire.
std::shared_ptr<const TextureImage> Texture::leaseImage() const {
    image_->readers.fetch_add(1, std::memory_order_relaxed);
    // The lease keeps the image alive and counts as a reader until it is dropped.
    return std::shared_ptr<const TextureImage>(
        image_.get(), [keep = image_](const TextureImage* image) mutable {
            keep->readers.fetch_sub(1, std::memory_order_release);
            keep.reset();
        });
}

// Call this afresh for each change: once a lease is out, the next call may swap image_, and a
// reference kept from before would then point into the leased image.
TextureImage& Texture::writableImage() {
    if (leased()) image_ = std::make_shared<TextureImage>(*image_);
    return *image_;
}

void Texture::resize(int width, int height, Color fillColor) {
    checkSize(width, height);
    width_ = width;
    height_ = height;
    writableImage().pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    fill(fillColor);
}

void Texture::fill(Color c) {
    const std::uint8_t rgba[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    std::vector<std::uint8_t>& pixels = writableImage().pixels;
    for (std::size_t i = 0; i < pixels.size(); i += 4) std::copy(rgba, rgba + 4, &pixels[i]);
    changed();
}

void Texture::changed() {
    writableImage().mips.clear();
    ++version_;
}

// Rows follow one another without padding: in a texture 3 wide, pixel (1, 1) starts at (1 × 3 + 1)
// × 4 = 16. Widening y first keeps the product out of int range limits.
std::size_t Texture::offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") is outside the " + std::to_string(width_) + " x " +
                                std::to_string(height_) + " texture");
    }
    return (static_cast<std::size_t>(y) * width_ + x) * 4;
}

Color Texture::getPixel(int x, int y) const {
    const std::uint8_t* p = &image_->pixels[offset(x, y)];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::setPixel(int x, int y, Color c) {
    std::uint8_t* p = &writableImage().pixels[offset(x, y)];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
    changed();
}

}  // namespace hw::render
