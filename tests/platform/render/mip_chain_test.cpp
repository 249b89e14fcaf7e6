// The smaller levels of an image: their sizes, their values against patterns whose averages
// are known, and how a texture keeps or drops them.
#include "platform/render/mip_chain.h"
#include "platform/render/texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace hw::render {
namespace {

using Pixels = std::vector<std::uint8_t>;

Pixels image(int width, int height, auto&& value) {
    Pixels px(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) px[(std::size_t(y) * width + x) * 4 + c] = value(x, y, c);
        }
    }
    return px;
}

int at(const MipChain::Level& l, int x, int y, int c) {
    return l.pixels[(std::size_t(y) * l.width + x) * 4 + c];
}

struct SizeCase {
    int width, height;
    std::vector<std::pair<int, int>> levels;
};

TEST(MipChain, LevelsHalveRoundingDownToOnePixelAsGlDoes) {
    const SizeCase cases[] = {
        {1376,
         860,
         {{688, 430},
          {344, 215},
          {172, 107},
          {86, 53},
          {43, 26},
          {21, 13},
          {10, 6},
          {5, 3},
          {2, 1},
          {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {7, 1, {{3, 1}, {1, 1}}},
        {1, 4, {{1, 2}, {1, 1}}},
        {1, 1, {}},
    };
    for (const SizeCase& c : cases) {
        MipChain mips;
        mips.build(c.width, c.height, image(c.width, c.height, [](int, int, int) { return 9; }));
        ASSERT_EQ(mips.levels(), int(c.levels.size())) << c.width << " x " << c.height;
        for (int i = 1; i <= mips.levels(); ++i) {
            const MipChain::Level l = mips.level(i);
            EXPECT_EQ(std::pair(l.width, l.height), c.levels[std::size_t(i - 1)]);
            EXPECT_EQ(l.pixels.size(), std::size_t(l.width) * l.height * 4);
            EXPECT_EQ(at(l, l.width - 1, l.height - 1, 3), 9);  // a flat image stays flat
        }
        EXPECT_EQ(mips.fits(c.width, c.height), !c.levels.empty());
        EXPECT_FALSE(mips.fits(c.width + 1, c.height));
    }
    MipChain mips;
    EXPECT_THROW(mips.build(0, 4, {}), std::invalid_argument);
    EXPECT_THROW(mips.build(2, 2, Pixels(15)), std::invalid_argument);
    EXPECT_THROW(mips.level(1), std::out_of_range);
}

// One-pixel black and white stripes (and a checkerboard) average to mid grey everywhere: a
// filter that skipped or doubled a column or row would leave bands.
TEST(MipChain, FinePatternsAverageToAFlatGreyWithoutSeams) {
    for (auto [width, height] : {std::pair(64, 32), std::pair(1376, 860)}) {
        const Pixels checker =
            image(width, height, [](int x, int y, int) { return (x + y) % 2 ? 255 : 0; });
        MipChain mips;
        mips.build(width, height, checker);
        for (int i = 1; i <= 3; ++i) {
            const MipChain::Level l = mips.level(i);
            for (int y = 0; y < l.height; ++y) {
                for (int x = 0; x < l.width; ++x) ASSERT_EQ(at(l, x, y, 0), 128) << i;
            }
        }
    }
}

// A ramp across an odd width: every pixel of a level holds the ramp's value at the middle of
// the area it covers (within rounding), so nothing is shifted towards a side, and each level
// keeps the image's mean. Rounding the size down by dropping the last column would be off by
// 9.5 at the right end of level 1.
TEST(MipChain, OddSizesAreNotShiftedAndKeepTheMean) {
    const int width = 21, height = 11;
    const Pixels ramp = image(width, height, [](int x, int y, int c) {
        return c == 0 ? 10 * x : c == 1 ? 20 * y : 200;
    });
    MipChain mips;
    mips.build(width, height, ramp);
    for (int i = 1; i <= mips.levels(); ++i) {
        const MipChain::Level l = mips.level(i);
        // Within rounding and a tenth of what the ramp climbs across one pixel of the level
        // (a half-pixel shift is five tenths).
        const double xTolerance = 1 + 0.1 * 10.0 * width / l.width;
        const double yTolerance = 1 + 0.1 * 20.0 * height / l.height;
        for (int x = 0; x < l.width; ++x) {
            // The middle of pixel x of this level, in pixels of the image.
            const double middle = (x + 0.5) * width / l.width - 0.5;
            EXPECT_NEAR(at(l, x, 0, 0), 10 * middle, xTolerance) << "level " << i << " x " << x;
        }
        for (int y = 0; y < l.height; ++y) {
            const double middle = (y + 0.5) * height / l.height - 0.5;
            EXPECT_NEAR(at(l, 0, y, 1), 20 * middle, yTolerance) << "level " << i << " y " << y;
        }
        EXPECT_EQ(at(l, l.width / 2, l.height / 2, 2), 200);
    }

    std::mt19937 random(3);
    const Pixels noise = image(37, 23, [&](int, int, int) { return int(random() % 256); });
    auto mean = [](std::span<const std::uint8_t> px) {
        double sum = 0;
        for (std::size_t i = 0; i < px.size(); i += 4) sum += px[i];
        return sum / double(px.size() / 4);
    };
    mips.build(37, 23, noise);
    // Level 1 of 37 x 23 is 18 x 11: every pixel weighs the same area of the image.
    EXPECT_NEAR(mean(mips.level(1).pixels), mean(noise), 0.5);
}

TEST(MipChain, ATextureKeepsTheLevelsOfItsImageUntilThePixelsChange) {
    Texture t;
    MipChain mips;
    Pixels pixels = image(4, 4, [](int x, int, int) { return x < 2 ? 0 : 200; });
    mips.build(4, 4, pixels);
    const std::uint8_t* built = mips.level(1).pixels.data();
    t.replacePixels(4, 4, std::move(pixels), &mips);
    ASSERT_TRUE(t.mips().fits(4, 4));
    EXPECT_EQ(t.mips().level(1).pixels.data(), built);  // taken over, not copied
    EXPECT_FALSE(mips.fits(4, 4));                      // the texture's old (empty) chain

    // Levels of another size are not taken; any other change drops them.
    MipChain other;
    other.build(2, 2, image(2, 2, [](int, int, int) { return 1; }));
    t.replacePixels(4, 4, Pixels(64), &other);
    EXPECT_FALSE(t.mips().fits(4, 4));
    mips.build(4, 4, t.pixels());
    t.replacePixels(4, 4, Pixels(64), &mips);
    ASSERT_TRUE(t.mips().fits(4, 4));
    t.setPixel(0, 0, Color::red());
    EXPECT_FALSE(t.mips().fits(4, 4));
}

}  // namespace
}  // namespace hw::render
