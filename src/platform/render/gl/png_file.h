#pragma once
// PNG files of rendered frames (RGBA8, top row first).

#include <cstdint>
#include <filesystem>
#include <span>

namespace hw::render {
class Texture;
}  // namespace hw::render

namespace hw::gl {

// Writes the image; throws std::runtime_error naming the file when it cannot be written.
void writePng(const std::filesystem::path& file, int width, int height,
              std::span<const std::uint8_t> rgba);
void writePng(const std::filesystem::path& file, const render::Texture& image);

}  // namespace hw::gl
