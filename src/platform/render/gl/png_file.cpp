/*
 * Encodes an RGBA image as PNG straight into an open file: stb produces the bytes and a callback
 * appends them to the stream. The texture overload passes its size and pixels to the other one.
 */
#include "platform/render/gl/png_file.h"

#include "platform/render/texture.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace hw::gl {

void writePng(const std::filesystem::path& file, int width, int height,
              std::span<const std::uint8_t> rgba) {
    if (width < 1 || height < 1 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        throw std::invalid_argument("PNG " + file.string() + ": " + std::to_string(rgba.size()) +
                                    " bytes do not make a " + std::to_string(width) + " x " +
                                    std::to_string(height) + " RGBA image");
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.c_str(), "wb"),
                                                        &std::fclose);
    if (!out) {
        throw std::runtime_error("PNG " + file.string() +
                                 " cannot be created: " + std::strerror(errno));
    }
    auto write = [](void* context, void* data, int size) {
        // A short write is not reported to stb; it sets the stream's error flag, which ferror
        // reads afterwards.
        std::fwrite(data, 1, std::size_t(size), static_cast<std::FILE*>(context));
    };
    const int ok =
        stbi_write_png_to_func(write, out.get(), width, height, 4, rgba.data(), width * 4);
    const bool failed = !ok || std::ferror(out.get()) != 0;
    // fclose flushes what is still buffered, so it can fail too. It stands first so that the file
    // is closed even after an earlier failure, and release() keeps the unique_ptr from closing it
    // again.
    if (std::fclose(out.release()) != 0 || failed) {
        throw std::runtime_error("PNG " + file.string() + " could not be written completely");
    }
}

void writePng(const std::filesystem::path& file, const render::Texture& image) {
    writePng(file, image.width(), image.height(), image.pixels());
}

}  // namespace hw::gl
