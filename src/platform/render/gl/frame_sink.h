#pragma once
// FrameSink: where recorded frames go, one RGBA8 image (top row first) per rendered frame.
// PngSequence writes numbered PNG files; VideoEncoder (video_encoder.h) pipes them to ffmpeg.
//
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace hw::gl {

class FrameSink {
public:
    virtual ~FrameSink() = default;
    // Throws std::runtime_error when the frame cannot be stored.
    virtual void addFrame(int width, int height, std::span<const std::uint8_t> rgba) = 0;
    // Completes the output (closes the video); throws when it is incomplete.
    virtual void finish() {}
    virtual std::uint64_t frameCount() const = 0;
};

// Frames as <directory>/<prefix>00000.png, <prefix>00001.png, ... The directory is created
// when missing.
class PngSequence final : public FrameSink {
public:
    explicit PngSequence(std::filesystem::path directory, std::string prefix = "frame_");
    void addFrame(int width, int height, std::span<const std::uint8_t> rgba) override;
    std::uint64_t frameCount() const override { return count_; }
    std::filesystem::path fileFor(std::uint64_t index) const;

private:
    std::filesystem::path directory_;
    std::string prefix_;
    std::uint64_t count_ = 0;
};

}  // namespace hw::gl
