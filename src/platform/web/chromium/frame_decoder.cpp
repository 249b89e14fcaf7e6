#include "platform/web/chromium/frame_decoder.h"

#include <turbojpeg.h>

#include <array>
#include <stdexcept>

namespace hw::web::chromium {

namespace {

constexpr std::array<std::int8_t, 256> makeBase64Table() {
    std::array<std::int8_t, 256> t{};
    for (auto& v : t) v = -1;
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        t[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    }
    return t;
}
constexpr auto kBase64 = makeBase64Table();

}  // namespace

bool decodeBase64(std::string_view text, std::vector<std::uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int count = 0;
    for (char ch : text) {
        if (ch == '=') break;
        const std::int8_t v = kBase64[static_cast<unsigned char>(ch)];
        if (v < 0) return false;
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<std::uint8_t>(bits >> 16));
            out.push_back(static_cast<std::uint8_t>(bits >> 8));
            out.push_back(static_cast<std::uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    if (count == 1) return false;
    if (count == 2) out.push_back(static_cast<std::uint8_t>(bits >> 4));
    if (count == 3) {
        out.push_back(static_cast<std::uint8_t>(bits >> 10));
        out.push_back(static_cast<std::uint8_t>(bits >> 2));
    }
    return true;
}

FrameDecoder::FrameDecoder() : handle_(tjInitDecompress()) {
    if (!handle_) throw std::runtime_error("libjpeg-turbo: cannot create a decompressor");
}

FrameDecoder::~FrameDecoder() { tjDestroy(handle_); }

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
    if (tjDecompressHeader3(handle_, jpeg.data(), static_cast<unsigned long>(jpeg.size()),
                            &width, &height, &subsampling, &colorspace) != 0) {
        error = std::string("not a JPEG image: ") + tjGetErrorStr2(handle_);
        return false;
    }
    out.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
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
