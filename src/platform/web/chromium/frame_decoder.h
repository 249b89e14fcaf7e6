#pragma once
// Turns the browser's screencast frames (base64 JPEG) into RGBA8 pixels, top row first, the
// layout of hw::Texture. libjpeg-turbo does the decoding.
//
// Ownership and threads: a FrameDecoder owns one libjpeg-turbo handle and is used by one
// thread at a time (each browser's frame worker decodes as frames arrive, so the main thread
// only swaps finished buffers into textures).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hw::web::chromium {

struct DecodedFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width x height x 4
};

class FrameDecoder {
public:
    FrameDecoder();
    ~FrameDecoder();
    FrameDecoder(const FrameDecoder&) = delete;
    FrameDecoder& operator=(const FrameDecoder&) = delete;

    // Decodes base64 JPEG data into `out`, reusing its buffer. Returns false and sets
    // `error` when the data is not a JPEG image.
    bool decodeBase64Jpeg(std::string_view base64, DecodedFrame& out, std::string& error);
    bool decodeJpeg(const std::vector<std::uint8_t>& jpeg, DecodedFrame& out, std::string& error);

private:
    void* handle_;
    std::vector<std::uint8_t> jpeg_;
};

}  // namespace hw::web::chromium
