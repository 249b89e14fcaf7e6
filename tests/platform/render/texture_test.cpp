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

// A reader on another thread holds a lease: nothing the texture does may change what it reads,
// and the producer must not get back a buffer that is still being read.
TEST(Texture, LeasedImageStaysAsItWasUntilReleased) {
    Texture t(2, 1, Color::black());
    auto lease = t.leaseImage();
    const std::uint8_t* leased = lease->pixels.data();

    std::vector<std::uint8_t> frame(8, 255);
    MipChain mips;
    mips.build(2, 1, frame);
    EXPECT_TRUE(t.replacePixels(2, 1, std::move(frame), &mips).empty());
    EXPECT_EQ(mips.levels(), 0);  // nor the levels
    EXPECT_TRUE(t.mips().fits(2, 1));
    EXPECT_EQ(t.getPixel(0, 0), Color::white());
    EXPECT_EQ(lease->pixels, std::vector<std::uint8_t>({0, 0, 0, 255, 0, 0, 0, 255}));

    auto second = t.leaseImage();
    t.setPixel(1, 0, Color::red());
    t.editPixels()[0] = 9;
    t.fill(Color::blue());
    t.resize(1, 1);
    EXPECT_EQ(second->pixels, std::vector<std::uint8_t>(8, 255));
    EXPECT_TRUE(second->mips.fits(2, 1));
    EXPECT_EQ(lease->pixels.data(), leased);

    // Released: buffers are handed back for reuse again.
    lease.reset();
    second.reset();
    std::vector<std::uint8_t> next(4, 1);
    EXPECT_EQ(t.replacePixels(1, 1, std::move(next)).size(), 4u);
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
