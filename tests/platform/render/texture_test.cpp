// Textures: pixels, versions and buffer hand-over.
#include "platform/render/texture.h"
#include "platform/io/json_reader.h"

#include <gtest/gtest.h>

namespace hw::render {
namespace {

TEST(Texture, ReplacePixelsSwapsBuffersAndBumpsTheVersion) {
    Texture t(2, 1, Color::black());
    const auto v = t.version();
    std::vector<std::uint8_t> frame(4 * 3 * 2, 255);
    const std::uint8_t* data = frame.data();
    std::vector<std::uint8_t> old = t.replacePixels(3, 2, std::move(frame));
    EXPECT_EQ(t.pixels().data(), data);  // taken over, not copied
    EXPECT_EQ(old.size(), 8u);           // the previous buffer comes back for reuse
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.height(), 2);
    EXPECT_GT(t.version(), v);
    EXPECT_EQ(t.getPixel(2, 1), Color::white());
    EXPECT_THROW(t.replacePixels(3, 3, std::move(old)), std::invalid_argument);
    EXPECT_EQ(t.width(), 3);  // unchanged after the refusal
}

TEST(Texture, PixelsRowByRowFromTheTop) {
    Texture t(2, 2);
    t.setPixel(1, 0, Color::red());
    EXPECT_EQ(t.pixels()[4], 255);  // second pixel of the first (top) row
    EXPECT_EQ(t.getPixel(1, 0), Color::red());
    EXPECT_THROW(t.getPixel(2, 0), std::out_of_range);
    EXPECT_THROW(Texture(-1, 2), std::invalid_argument);
    const auto v = t.version();
    t.editPixels()[0] = 7;
    t.apply();
    EXPECT_GT(t.version(), v);
}

TEST(Texture, UnreadableImageNamesTheFile) {
    try {
        Texture::loadImage("/nonexistent/frame.png");
        FAIL() << "no error";
    } catch (const io::FileError& e) {
        EXPECT_EQ(e.file(), "/nonexistent/frame.png");
    }
}

}  // namespace
}  // namespace hw::render
