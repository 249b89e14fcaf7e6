/*
 * Stores recorded frames as a numbered run of PNG files, each named from the running count.
 */
#include "platform/render/gl/frame_sink.h"

#include "platform/render/gl/png_file.h"

#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace hw::gl {

PngSequence::PngSequence(std::filesystem::path directory, std::string prefix)
    : directory_(std::move(directory)), prefix_(std::move(prefix)) {
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    if (ec) {
        throw std::runtime_error("frame directory " + directory_.string() +
                                 " cannot be created: " + ec.message());
    }
}

std::filesystem::path PngSequence::fileFor(std::uint64_t index) const {
    char number[32];
    // The width of 5 is a minimum: index 7 gives "00007", while 123456 keeps its six digits.
    std::snprintf(number, sizeof number, "%05llu", static_cast<unsigned long long>(index));
    return directory_ / (prefix_ + number + ".png");
}

void PngSequence::addFrame(int width, int height, std::span<const std::uint8_t> rgba) {
    writePng(fileFor(count_), width, height, rgba);
    // Counted only after writePng returns, so a frame whose write throws leaves its number free.
    ++count_;
}

}  // namespace hw::gl
