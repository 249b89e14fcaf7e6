#pragma once
// PNG files of rendered frames (RGBA8, top row first).

#include <cstdint>
#include <filesystem>
#include <span>

namespace hw {

class Texture;

// Writes the image; throws std::runtime_error naming the file when it cannot be written.
void writePng(const std::filesystem::path& file, int width, int height,
              std::span<const std::uint8_t> rgba);
void writePng(const std::filesystem::path& file, const Texture& image);

}  // namespace hw
