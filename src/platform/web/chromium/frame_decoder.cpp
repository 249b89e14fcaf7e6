/*
 * Unpacks base64 into the reused member `jpeg_`, then has libjpeg-turbo read the header for the
 * size and decompress the pixels into the caller's frame.
 */
#include "platform/web/chromium/frame_decoder.h"

#include "platform/web/chromium/base64.h"

#include <turbojpeg.h>

#include <stdexcept>

namespace hw::web::chromium {

FrameDecoder::FrameDecoder() : handle_(tjInitDecompress()) {
    if (!handle_) throw std::runtime_error("libjpeg-turbo: cannot create a decompressor");
}

FrameDecoder::~FrameDecoder() {
    tjDestroy(handle_);
}

bool FrameDecoder::decodeBase64Jpeg(std::string_view base64, DecodedFrame& out,
                                    std::string& error) {
    if (!decodeBase64(base64, jpeg_)) {
        error = "the frame data is not base64";
        return false;
    }
    return decodeJpeg(jpeg_, out, error);
}

bool FrameDecoder::decodeJpeg(const std::vector<std::uint8_t>& jpeg, DecodedFrame& out,
                              std::string& error) {
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle_, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &width,
                            &height, &subsampling, &colorspace) != 0) {
        error = std::string("not a JPEG image: ") + tjGetErrorStr2(handle_);
        return false;
    }
    // The header's size fixes the buffer before decoding: 4 bytes per pixel, so 640x480 needs
    // 1,228,800. A buffer with enough capacity is not allocated again.
    out.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Pitch 0 means tightly packed rows. A nonzero result alone is no failure: libjpeg-turbo also
    // reports warnings, and then the picture is kept, so only a fatal error rejects it.
    if (tjDecompress2(handle_, jpeg.data(), static_cast<unsigned long>(jpeg.size()),
                      out.rgba.data(), width, 0, height, TJPF_RGBA, TJFLAG_FASTDCT) != 0 &&
        tjGetErrorCode(handle_) == TJERR_FATAL) {
        error = std::string("JPEG decoding failed: ") + tjGetErrorStr2(handle_);
        return false;
    }
    out.width = width;
    out.height = height;
    return true;
}

}  // namespace hw::web::chromium
