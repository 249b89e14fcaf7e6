#pragma once
// VideoEncoder: a FrameSink that encodes frames into a video file through the ffmpeg program.
//
// ffmpeg runs as a child process started with an argument vector (no shell is involved) and
// reads raw RGBA frames on its standard input. The output is always a local file (ffmpeg's
// "file:" protocol, so a name that looks like a URL or an option stays a file name); the
// codec follows the extension: .mp4, .mkv and .mov get H.264, .webm gets VP9, others
// ffmpeg's default for the container. Frames must all have the size of the first.
//
// Main thread only (an internal thread collects ffmpeg's messages).

#include "platform/render/gl/frame_sink.h"

#include <filesystem>
#include <string>
#include <thread>

namespace hw::gl {

class VideoEncoder final : public FrameSink {
public:
    // Throws std::runtime_error when ffmpeg is not installed or cannot start.
    VideoEncoder(std::filesystem::path file, float framesPerSecond = 30);
    ~VideoEncoder() override;

    // Whether an ffmpeg program is on PATH.
    static bool available();

    void addFrame(int width, int height, std::span<const std::uint8_t> rgba) override;
    // Waits for ffmpeg to write the file; throws with ffmpeg's messages when it failed.
    void finish() override;
    std::uint64_t frameCount() const override { return count_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void start(int width, int height);
    // Closes the pipe and waits for ffmpeg; returns its exit status (-1: did not run).
    int stop();

    std::filesystem::path file_;
    float fps_;
    int width_ = 0, height_ = 0;
    int pid_ = -1;
    int stdinFd_ = -1;
    int stderrFd_ = -1;
    std::thread stderrReader_;
    std::string messages_;
    std::uint64_t count_ = 0;
    bool finished_ = false;
};

}  // namespace hw::gl
