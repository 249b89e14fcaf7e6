#include "platform/web/chromium/page_notice.h"

#include <stb/stb_easy_font.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace hw::web::chromium {

namespace {

struct FontVertex {
    float x, y, z;
    unsigned char color[4];
};

void fillRect(DecodedFrame& f, int x0, int y0, int x1, int y1) {
    x0 = std::clamp(x0, 0, f.width);
    x1 = std::clamp(x1, 0, f.width);
    y0 = std::clamp(y0, 0, f.height);
    y1 = std::clamp(y1, 0, f.height);
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = f.rgba.data() + (static_cast<std::size_t>(y) * f.width + x0) * 4;
        for (int x = x0; x < x1; ++x, row += 4) {
            row[0] = row[1] = row[2] = row[3] = 255;
        }
    }
}

}  // namespace

void drawNotice(DecodedFrame& frame, int width, int height, std::string_view text) {
    const std::size_t size = static_cast<std::size_t>(std::max(width, 0)) *
                             static_cast<std::size_t>(std::max(height, 0)) * 4;
    if (frame.width != width || frame.height != height || frame.rgba.size() != size) {
        frame.width = std::max(width, 0);
        frame.height = std::max(height, 0);
        frame.rgba.assign(size, 48);
    }
    // Dim to a dark gray so the text stands out on any page.
    for (std::size_t i = 0; i + 3 < frame.rgba.size(); i += 4) {
        const int luma = (frame.rgba[i] * 3 + frame.rgba[i + 1] * 6 + frame.rgba[i + 2]) / 10;
        const auto v = static_cast<std::uint8_t>(24 + luma / 5);
        frame.rgba[i] = frame.rgba[i + 1] = frame.rgba[i + 2] = v;
        frame.rgba[i + 3] = 255;
    }
    if (frame.width == 0 || frame.height == 0) return;

    std::string owned(text);
    const int textWidth = std::max(1, stb_easy_font_width(owned.data()));
    const int textHeight = std::max(1, stb_easy_font_height(owned.data()));
    const float fit = std::min(frame.width * 0.8f / textWidth, frame.height * 0.3f / textHeight);
    const float scale = std::max(1.0f, std::floor(fit));
    std::vector<FontVertex> quads(owned.size() * 300 / sizeof(FontVertex) + 64);
    const int count = stb_easy_font_print(0, 0, owned.data(), nullptr, quads.data(),
                                          static_cast<int>(quads.size() * sizeof(FontVertex)));
    // Centre each line on its own.
    std::vector<int> lineWidths;
    {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = owned.find('\n', start);
            std::string line = owned.substr(start, end - start);
            lineWidths.push_back(stb_easy_font_width(line.data()));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    const float lineHeight = 12.0f;  // stb_easy_font advances 12 units per line
    const float top = (frame.height - textHeight * scale) / 2;
    for (int q = 0; q < count; ++q) {
        const FontVertex* v = &quads[static_cast<std::size_t>(q) * 4];
        const auto line = std::min<std::size_t>(static_cast<std::size_t>(v[0].y / lineHeight),
                                                lineWidths.size() - 1);
        const float left = (frame.width - lineWidths[line] * scale) / 2;
        const float x0 = std::min({v[0].x, v[1].x, v[2].x, v[3].x});
        const float x1 = std::max({v[0].x, v[1].x, v[2].x, v[3].x});
        const float y0 = std::min({v[0].y, v[1].y, v[2].y, v[3].y});
        const float y1 = std::max({v[0].y, v[1].y, v[2].y, v[3].y});
        fillRect(frame, static_cast<int>(left + x0 * scale), static_cast<int>(top + y0 * scale),
                 static_cast<int>(left + x1 * scale), static_cast<int>(top + y1 * scale));
    }
}

}  // namespace hw::web::chromium
