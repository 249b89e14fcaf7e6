#pragma once
// TextPainter: draws text into an RGBA image (top row first) on the CPU, for images that show
// text without a renderer: the simulated web's pages and keyboard, the notice over a page
// whose browser failed. Text is laid out by layoutText (text_block.h: shaping, fallback fonts,
// bidi, wrapping) and its glyph quads are sampled from the atlas pages: distance pages as coverage
// in the ink colour, colour pages as their own colours. Rectangles are in pixels, y down from
// the top row.
//
// The painter refers to the text system and the image it is given; the thread that may use
// that text system (the main thread for the shared one).

#include "platform/engine/math.h"
#include "platform/text/text_block.h"
#include "platform/text/text_system.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace hw::text {

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class TextPainter {
public:
    TextPainter(TextSystem& text, int width, int height, std::vector<std::uint8_t>& pixels)
        : text_(text), width_(width), height_(height), pixels_(pixels) {}

    // `text` at `size` pixels per em inside `rect`; without wrap one line clipped at the rect's
    // sides, shifted left by `scroll` pixels. Returns the block (its line origins are in image
    // pixels, y up from the bottom row).
    TextBlock draw(std::string_view text, float size, PixelRect rect, Color ink,
                   TextAnchor alignment = TextAnchor::UpperLeft, bool wrap = true,
                   float scroll = 0);

private:
    void drawQuad(const GlyphQuad& q, Color ink);

    TextSystem& text_;
    int width_, height_;
    std::vector<std::uint8_t>& pixels_;
};

}  // namespace hw::text
