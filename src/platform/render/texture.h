#pragma once
// Texture: an RGBA8 image held on the CPU, for meshes, UI images and web page surfaces.
//
// Pixels are stored row by row with the top row first (the order of image files and of the
// web backends' frames), 4 bytes per pixel (r, g, b, a). Texture coordinate v = 1 is the top
// row. Every change bumps version(), so the GPU side re-uploads a texture only when its
// version differs from the one it uploaded.
//
// A texture may carry its smaller levels ready made (a MipChain, built by the producer of the
// image on its own thread); the GPU side uploads those instead of filtering on the main thread.
// Every change of the pixels other than a replacePixels that hands a chain over drops them.
//
// The image (pixels and levels) can be leased to a reader on another thread, the GPU side's
// upload thread: while a lease is held the texture never writes into that image nor hands its
// buffers back; an edit copies the image first, and replacePixels takes the new buffers into
// a fresh image and returns empty ones (the producer then allocates).
//
// Ownership: textures loaded from files belong to the asset store; a web view owns its page
// texture. Main thread only (a lease may be released on any thread): producers on other
// threads hand their buffers to the main thread and call replacePixels there.

#include "platform/engine/asset.h"
#include "platform/engine/math.h"
#include "platform/render/mip_chain.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace hw::render {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

// The pixels of a texture (width x height x 4 bytes, top row first) with their smaller levels.
struct TextureImage {
    TextureImage() = default;
    TextureImage(const TextureImage& other) : pixels(other.pixels), mips(other.mips) {}

    std::vector<std::uint8_t> pixels;
    MipChain mips;
    // Leases held on this image (Texture::leaseImage).
    std::atomic<int> readers{0};
};

class Texture : public Asset {
public:
    Texture() = default;
    // A width x height texture filled with `fill`; throws std::invalid_argument for a
    // negative size.
    Texture(int width, int height, Color fill = Color::clear());

    // Reads a PNG or JPEG file; throws io::FileError naming the file when it cannot.
    static std::unique_ptr<Texture> loadImage(const std::filesystem::path& file);

    int width() const { return width_; }
    int height() const { return height_; }
    // width x height x 4 bytes, top row first.
    const std::vector<std::uint8_t>& pixels() const { return image_->pixels; }
    std::uint64_t version() const { return version_; }

    // Takes `pixels` (width x height x 4 bytes) without copying and returns the previous
    // buffer, so a producer can reuse its memory for the next frame. When `mips` holds the
    // levels of this image, the texture takes them and hands its previous ones back in
    // `mips` (otherwise the texture has none). Throws std::invalid_argument when the size
    // does not match.
    std::vector<std::uint8_t> replacePixels(int width, int height,
                                            std::vector<std::uint8_t>&& pixels,
                                            MipChain* mips = nullptr);
    // New size, every pixel set to `fill`.
    void resize(int width, int height, Color fill = Color::clear());
    void fill(Color color);
    // (x, y) counted from the left and from the top row; throws std::out_of_range outside.
    Color getPixel(int x, int y) const;
    void setPixel(int x, int y, Color color);
    // Direct access for bulk writes; call apply() afterwards so the change is uploaded.
    std::span<std::uint8_t> editPixels() { return writableImage().pixels; }
    void apply() { changed(); }
    // The smaller levels of the current image, when its producer made them (else empty).
    const MipChain& mips() const { return image_->mips; }
    // The current image, unchanged for as long as the result is held (by any thread).
    std::shared_ptr<const TextureImage> leaseImage() const;

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

private:
    std::size_t offset(int x, int y) const;
    void changed();
    bool leased() const { return image_->readers.load(std::memory_order_acquire) != 0; }
    // The image to write into: a copy of the current one while that is leased.
    TextureImage& writableImage();

    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<TextureImage> image_ = std::make_shared<TextureImage>();
    std::uint64_t version_ = 1;
};

}  // namespace hw::render
