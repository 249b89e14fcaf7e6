// Screencast frames to pixels (also on the frame worker), and the notice drawn over a page
// that cannot draw itself.

#include "platform/web/chromium/frame_decoder.h"
#include "platform/web/chromium/base64.h"
#include "platform/web/chromium/frame_worker.h"
#include "platform/web/chromium/page_notice.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <future>
#include <mutex>

namespace hw::web::chromium {
namespace {

// A w x h JPEG: left half red, right half blue.
std::vector<std::uint8_t> makeJpeg(int w, int h) {
    // The buffer starts zeroed and the loop writes only channels 0 and 2, so green stays 0 in both
    // halves.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w * h * 3));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgb[static_cast<std::size_t>((y * w + x) * 3)];
            p[0] = x < w / 2 ? 255 : 0;
            p[2] = x < w / 2 ? 0 : 255;
        }
    }
    tjhandle enc = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // Pitch 0 means tightly packed rows of w * 3 bytes. 4:4:4 keeps colour at full resolution, so
    // red and blue do not bleed across the middle as they would with subsampled chroma.
    EXPECT_EQ(tjCompress2(enc, rgb.data(), w, 0, h, TJPF_RGB, &jpeg, &size, TJSAMP_444, 90, 0), 0);
    // The library allocated `jpeg`, so the bytes are copied out before tjFree releases them.
    std::vector<std::uint8_t> out(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(enc);
    return out;
}

std::string asString(const std::vector<std::uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

TEST(Base64, RoundTripsEveryPaddingLength) {
    // Lengths 0 to 6 cover the empty input and each remainder modulo 3 at least twice.
    for (std::size_t n = 0; n < 7; ++n) {
        std::vector<std::uint8_t> bytes;
        // Values from 250 down have the top bit set, so a sign-extended char would break the round
        // trip.
        for (std::size_t i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(250 - i));
        std::vector<std::uint8_t> back;
        const std::string text = encodeBase64(std::string(bytes.begin(), bytes.end()));
        // Each started group of three bytes becomes four characters: n = 4 gives 6 / 3 * 4 = 8, n
        // = 0 gives 0.
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
        ASSERT_TRUE(decodeBase64(text, back)) << n;
        EXPECT_EQ(back, bytes) << n;
    }
    EXPECT_EQ(encodeBase64("Man"), "TWFu");
    EXPECT_EQ(encodeBase64("Ma"), "TWE=");
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(decodeBase64("ab$d", out));
}

TEST(FrameDecoder, DecodesTopRowFirstRgba) {
    FrameDecoder decoder;
    DecodedFrame frame;
    std::string error;
    const std::string data = encodeBase64(asString(makeJpeg(64, 32)));
    ASSERT_TRUE(decoder.decodeBase64Jpeg(data, frame, error)) << error;
    EXPECT_EQ(frame.width, 64);
    EXPECT_EQ(frame.height, 32);
    ASSERT_EQ(frame.rgba.size(), 64u * 32u * 4u);
    // Row 5, column 3 starts at byte (5 * 64 + 3) * 4 = 1292. Columns 3 and 60 lie well away from
    // the colour edge at column 32.
    const std::uint8_t* left = &frame.rgba[(5 * 64 + 3) * 4];
    const std::uint8_t* right = &frame.rgba[(5 * 64 + 60) * 4];
    // JPEG is lossy, so the colours are compared with a margin; alpha does not come from the JPEG
    // and must be exactly 255.
    EXPECT_GT(left[0], 240);
    EXPECT_LT(left[2], 15);
    EXPECT_GT(right[2], 240);
    EXPECT_EQ(left[3], 255);
}

TEST(FrameDecoder, RejectsDataThatIsNotAJpeg) {
    FrameDecoder decoder;
    DecodedFrame frame;
    std::string error;
    // Well-formed base64, so the failure comes from the JPEG step; the next input already fails as
    // base64 and must replace this error text.
    EXPECT_FALSE(decoder.decodeBase64Jpeg("aGVsbG8gd29ybGQ=", frame, error));
    EXPECT_NE(error.find("not a JPEG"), std::string::npos) << error;
    EXPECT_FALSE(decoder.decodeBase64Jpeg("%%%", frame, error));
    EXPECT_EQ(error, "the frame data is not base64");
}

TEST(FrameWorker, WaitingFramesOfOneSourceAreReplacedByTheNewest) {
    const std::string jpeg = encodeBase64(asString(makeJpeg(32, 16)));
    FrameWorker worker;
    std::mutex m;
    std::vector<std::string> decoded;
    std::promise<void> busy, release, finished;
    auto record = [&](std::string name) {
        // `name` is captured by copy because the parameter is gone when the callback runs; the
        // shared state is captured by reference.
        return [&, name](bool ok, DecodedFrame& frame, std::string&, const std::string&) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(frame.width, 32);
            std::lock_guard lock(m);
            decoded.push_back(name);
            // Four frames are submitted but one is replaced, so the third callback is the last.
            if (decoded.size() == 3) finished.set_value();
        };
    };
    // Both values are 0: the sources differ only by address.
    const int a = 0, b = 0;
    worker.submit(&a, jpeg, {},
                  [&](bool ok, DecodedFrame& f, std::string& j, const std::string& e) {
                      busy.set_value();
                      release.get_future().wait();  // the worker is busy while more frames arrive
                      record("a1")(ok, f, j, e);
                  });
    // Until a1's callback has begun, a1 could still be waiting and be replaced by a2 itself.
    busy.get_future().wait();
    worker.submit(&a, jpeg, {}, record("a2"));
    worker.submit(&b, jpeg, {}, record("b1"));
    worker.submit(&a, jpeg, {}, record("a3"));  // takes a2's place
    release.set_value();
    ASSERT_EQ(finished.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    std::lock_guard lock(m);
    // a3 comes before b1 although it was submitted later, because it inherits a2's position in the
    // queue.
    EXPECT_EQ(decoded, (std::vector<std::string>{"a1", "a3", "b1"}));
}

TEST(PageNotice, DimsThePageToGrayAndWritesWhiteText) {
    FrameDecoder decoder;
    DecodedFrame frame;
    std::string error;
    // The decoded page is pure red and blue, so any pixel left undimmed would count as colored
    // below.
    ASSERT_TRUE(decoder.decodeJpeg(makeJpeg(400, 200), frame, error));
    drawNotice(frame, 400, 200, "This page has crashed.\nReload to try again.");
    int white = 0, colored = 0;
    for (std::size_t i = 0; i < frame.rgba.size(); i += 4) {
        const auto r = frame.rgba[i], g = frame.rgba[i + 1], b = frame.rgba[i + 2];
        if (r == 255 && g == 255 && b == 255) ++white;
        if (r != g || g != b) ++colored;
    }
    EXPECT_GT(white, 400);
    EXPECT_EQ(colored, 0);
    EXPECT_LT(frame.rgba[0], 100) << "the background is dimmed";
}

TEST(PageNotice, WritesAnyScript) {
    // A message naming a path or a page title in the user's language draws its letters.
    for (const char* text : {"Страница не отвечает", "页面没有响应", "الصفحة لا تستجيب"}) {
        DecodedFrame frame;
        // The frame is empty, so light pixels can come only from the text.
        drawNotice(frame, 400, 200, text);
        int white = 0;
        // Counts red values above 200 rather than exact white, so nearly white glyph edges count
        // too.
        for (std::size_t i = 0; i < frame.rgba.size(); i += 4) white += frame.rgba[i] > 200;
        EXPECT_GT(white, 400) << text;
    }
}

TEST(PageNotice, MakesAFrameWhenThereIsNone) {
    DecodedFrame frame;
    drawNotice(frame, 320, 100, "Chromium is not installed");
    EXPECT_EQ(frame.width, 320);
    EXPECT_EQ(frame.height, 100);
    EXPECT_EQ(frame.rgba.size(), 320u * 100u * 4u);
}

}  // namespace
}  // namespace hw::web::chromium
