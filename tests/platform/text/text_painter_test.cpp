// Text painted on the CPU (the simulated web's pages, the keyboard's labels): colour emoji
// drawn well below their image's size look as the same emoji painted large and averaged down.

#include "platform/text/text_painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace hw::text::test {
namespace {

TEST(TextPainter, SmallColourEmojiLookAsTheirImageAveragedDown) {
    TextSystem* system = TextSystem::shared();
    ASSERT_NE(system, nullptr) << TextSystem::sharedError();
    constexpr int kW = 96, kH = 32, kScale = 8;
    const std::string emoji = "\U0001F1EB\U0001F1F7 \U0001F600";  // a flag and a face
    const auto paint = [&](int scale) {
        std::vector<std::uint8_t> pixels(std::size_t(kW * scale) * kH * scale * 4, 128);
        TextPainter painter(*system, kW * scale, kH * scale, pixels);
        const auto draw = [&] {
            return painter.draw(emoji, 14.0f * float(scale),
                                {2.0f * float(scale), 4.0f * float(scale), float((kW - 4) * scale),
                                 float((kH - 8) * scale)},
                                Color::black(), TextAnchor::MiddleLeft, false);
        };
        if (draw().pendingGlyphs > 0) {
            system->glyphs().collect(true);
            std::fill(pixels.begin(), pixels.end(), 128);
            draw();
        }
        return pixels;
    };
    const std::vector<std::uint8_t> small = paint(1), large = paint(kScale);
    double error = 0;
    int painted = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (int dy = 0; dy < kScale; ++dy)
                    for (int dx = 0; dx < kScale; ++dx)
                        sum +=
                            large[(std::size_t(y * kScale + dy) * kW * kScale + x * kScale + dx) *
                                      4 +
                                  std::size_t(c)];
                const double reference = sum / (kScale * kScale);
                const int shown = small[(std::size_t(y) * kW + x) * 4 + std::size_t(c)];
                if (std::abs(reference - 128) < 4 && std::abs(shown - 128) < 4) continue;
                error += std::abs(shown - reference);
                ++painted;
            }
        }
    }
    ASSERT_GT(painted, 300);
    // Sampled once per pixel: 10.5 levels off on average.
    EXPECT_LT(error / painted, 4.0) << "the pictures are sampled, not averaged";
}

}  // namespace
}  // namespace hw::text::test
