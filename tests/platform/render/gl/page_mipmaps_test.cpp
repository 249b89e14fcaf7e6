// Page textures drawn small: the smaller levels built on the CPU look as good as the ones GL
// filters itself, measured against a supersampled picture of the same page.
#include "gl_fixture.h"

#include "platform/render/gl/internal/gpu_cache.h"
#include "platform/render/mip_chain.h"

#include <cmath>
#include <vector>

namespace hw::gl::test {
namespace {

constexpr int kPageWidth = 1376;
constexpr int kPageHeight = 860;

// Dark one- and two-pixel strokes in lines on white, as small text on a page.
std::vector<std::uint8_t> textPage() {
    std::vector<std::uint8_t> px(std::size_t(kPageWidth) * kPageHeight * 4, 255);
    for (int y = 0; y < kPageHeight; ++y) {
        for (int x = 0; x < kPageWidth; ++x) {
            const int line = y % 24, column = x % 11;
            const bool stroke = line >= 6 && line < 18 &&
                                (column == 2 || (column == 6 && (y / 24 + x / 11) % 3 != 0) ||
                                 (line == 11 && column < 8));
            if (!stroke) continue;
            std::uint8_t* p = &px[(std::size_t(y) * kPageWidth + x) * 4];
            p[0] = 20, p[1] = 30, p[2] = x % 200 < 100 ? 40 : 180;
        }
    }
    return px;
}

class PageMipmapsTest : public GlSceneTest {
protected:
    // The page on a quad turned away from the camera, so its levels change across it.
    void showPage(bool prebuilt) {
        std::vector<std::uint8_t> pixels = textPage();
        render::MipChain mips;
        if (prebuilt) mips.build(kPageWidth, kPageHeight, pixels);
        page_.replacePixels(kPageWidth, kPageHeight, std::move(pixels), &mips);
        if (!quad_) {
            quad_ = &shape("page", "quad", {0, 0, 1.6f}, "Unlit/Texture", Color::white());
            quad_->transform().setLocalScale({0.8f, 0.5f, 1});
            quad_->transform().setRotation(math::euler(0, 50, 0));
            quad_->sharedMaterial()->setMainTexture(&page_);
        }
    }

    // Mean absolute difference per channel over the frame, against `reference` (4 times the
    // size, averaged down 4 x 4).
    static double errorAgainst(const render::Texture& image, const render::Texture& reference) {
        double sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                for (int c = 0; c < 3; ++c) {
                    double ref = 0;
                    for (int j = 0; j < 4; ++j) {
                        for (int i = 0; i < 4; ++i)
                            ref += pixelAt(reference, 4 * x + i, 4 * y + j)[c];
                    }
                    sum += std::abs(pixelAt(image, x, y)[c] - ref / 16);
                }
            }
        }
        return sum / (image.width() * image.height() * 3);
    }

    render::Texture page_;
    render::MeshRenderer* quad_ = nullptr;
};

TEST_F(PageMipmapsTest, PrebuiltLevelsLookAsGoodAsLevelsGlFilters) {
    const TextureUploadStats& stats = renderer->gpuCache().textureStats();
    const std::uint64_t generated = stats.generatedMipmaps;
    showPage(false);
    const auto reference = renderer->renderCamera(*camera, kWidth * 4, kHeight * 4);
    const auto byGl = frame();
    EXPECT_EQ(stats.prebuiltMipmaps, 0u);
    EXPECT_EQ(stats.generatedMipmaps, generated + 1);
    showPage(true);
    const auto prebuilt = frame();
    EXPECT_EQ(stats.prebuiltMipmaps, 1u);

    const double glError = errorAgainst(*byGl, *reference);
    const double prebuiltError = errorAgainst(*prebuilt, *reference);
    // The page has to be drawn small enough to need its levels at all.
    ASSERT_GT(glError, 1.0);
    EXPECT_LE(prebuiltError, glError * 1.05) << "GL's levels: " << glError;
    // And the picture is the same one: no level shifted, flipped or missing.
    double apart = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            for (int c = 0; c < 3; ++c)
                apart += std::abs(pixelAt(*prebuilt, x, y)[c] - pixelAt(*byGl, x, y)[c]);
        }
    }
    EXPECT_LT(apart / (kWidth * kHeight * 3), 1.5);

    // A later frame without levels (a texture edited in place) goes back to GL's.
    page_.apply();
    const auto again = frame();
    EXPECT_EQ(stats.generatedMipmaps, generated + 2);
    EXPECT_NEAR(errorAgainst(*again, *reference), glError, 0.01);
}

}  // namespace
}  // namespace hw::gl::test
