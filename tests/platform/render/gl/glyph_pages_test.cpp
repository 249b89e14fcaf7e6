// Glyph atlas pages in GL: a page brought up to date by the rectangle that changed holds what
// the page holds, at every level of a colour page, and sends only that rectangle.
#include "platform/render/gl/gl_context.h"
#include "platform/render/gl/glyph_page_cache.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace hw::gl::test {
namespace {

class GlyphPagesTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        try {
            context = GlContext::create({});
        } catch (const GlUnavailableError& e) {
            GTEST_SKIP() << e.what();
        }
    }
    render::GlyphPage view(bool rgba) const {
        return {.id = rgba ? 2u : 1u,
                .width = kSize,
                .height = kSize,
                .rgba = rgba,
                .pixels = pixels.data(),
                .version = version,
                .changes = changes};
    }
    // Level `level` of the texture as GL holds it.
    std::vector<std::uint8_t> read(unsigned name, bool rgba, int level) const {
        const int size = kSize >> level;
        std::vector<std::uint8_t> out(std::size_t(size) * size * (rgba ? 4 : 1));
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, level, rgba ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, out.data());
        return out;
    }
    // Paints a rectangle in one value (every channel) and logs it as the next version.
    void change(bool rgba, int x, int y, int w, int h, std::uint8_t value) {
        const int channels = rgba ? 4 : 1;
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col)
                for (int c = 0; c < channels; ++c)
                    pixels[(std::size_t(row) * kSize + col) * channels + c] = value;
        changes.push_back({++version, x, y, w, h});
    }

    std::unique_ptr<GlContext> context;
    GlyphPageCache cache;
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 0;
    std::vector<ChangedRegion> changes;
};

TEST_F(GlyphPagesTest, ADistancePageTakesOnlyTheChangedRectangle) {
    pixels.assign(kSize * kSize, 0);
    change(false, 0, 0, 10, 10, 90);
    const unsigned name = cache.texture(view(false));
    EXPECT_EQ(read(name, false, 0), pixels);
    const std::uint64_t sent = cache.bytesUploaded();
    change(false, 20, 30, 8, 5, 200);
    change(false, 40, 2, 3, 3, 150);
    cache.texture(view(false));
    EXPECT_EQ(read(name, false, 0), pixels);
    // The two changes' bounds: 23 x 33 bytes, not the page's 4,096.
    EXPECT_EQ(cache.bytesUploaded() - sent, 23u * 33u);
    // A version the log no longer reaches back to takes the whole page.
    change(false, 5, 50, 4, 4, 60);
    changes.erase(changes.begin(), changes.end() - 1);
    change(false, 50, 50, 4, 4, 70);
    changes.erase(changes.begin());
    cache.texture(view(false));
    EXPECT_EQ(read(name, false, 0), pixels);
}

TEST_F(GlyphPagesTest, AColourPageMakesItsLevelsAgainUnderTheChange) {
    pixels.assign(kSize * kSize * 4, 0);
    const unsigned name = cache.texture(view(true));
    change(true, 16, 16, 8, 8, 255);  // an opaque white square
    cache.texture(view(true));
    EXPECT_EQ(read(name, true, 0), pixels);
    // Level 1 has it as a 4 x 4 square, level 2 as 2 x 2, and nothing elsewhere.
    for (int level = 1; level <= 2; ++level) {
        const std::vector<std::uint8_t> got = read(name, true, level);
        const int size = kSize >> level, from = 16 >> level, to = 24 >> level;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const bool inside = x >= from && x < to && y >= from && y < to;
                ASSERT_EQ(got[(std::size_t(y) * size + x) * 4 + 3], inside ? 255 : 0)
                    << "level " << level << " at " << x << ", " << y;
            }
        }
    }
    // Half covered, a texel of level 1 is half transparent and keeps the colour, not grey.
    change(true, 40, 40, 1, 2, 255);
    cache.texture(view(true));
    const std::vector<std::uint8_t> level1 = read(name, true, 1);
    const std::uint8_t* texel = &level1[(std::size_t(20) * (kSize / 2) + 20) * 4];
    EXPECT_NEAR(texel[3], 128, 1);
    EXPECT_EQ(texel[0], 255);
}

}  // namespace
}  // namespace hw::gl::test
