#pragma once
// Text blocks: a string placed inside a rectangle as glyph quads, from the shaped lines of
// layout_cache.h (fallback fonts, bidi order, joined scripts, colour emoji). Units are the
// caller's (UI canvas units, image pixels), y up.
//
// The font size is the em size in those units. Lines break at "\n" and, with wrap set, before
// a word that would overflow the rect's width (spaces at a break are dropped; a word wider
// than the rect breaks between grapheme clusters). Without wrap, glyphs are clipped at the
// rect's left and right edges. A paragraph's direction comes from its first strong character
// and holds for all its lines; lines are aligned horizontally per line, a right-to-left
// paragraph's to the right where the alignment says left (the start of its lines), and as a
// block vertically; they may overflow the rect's height. A scroll shifts every line to the left
// (an input field keeping its caret in view). An empty text still has its one (empty) line,
// where a caret goes.
//
// Main thread only (the text system's thread).

#include "platform/engine/math.h"
#include "platform/text/text_system.h"

#include <memory>
#include <string_view>
#include <vector>

namespace hw::text {

// Where a block sits in its rect: row (upper, middle, lower) and column (left, centre, right).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A rectangle of the block's units, y up: its lower-left corner and its size.
struct TextRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct GlyphQuad {
    Vec2 min{0}, max{0};      // the block's units, y up
    Vec2 uvMin{0}, uvMax{0};  // page coordinates of min and max (v = 1 at the page's top row)
    int page = -1;            // index into the glyph cache's pages
};

struct TextLine {
    std::shared_ptr<const TextLayout> layout;
    std::size_t begin = 0;  // byte offset of the line's text in the whole text
    Vec2 origin{0};         // the left end of the line on its baseline
};

struct TextBlock {
    std::vector<GlyphQuad> quads;  // in the order the lines show them
    std::vector<TextLine> lines;
    // Glyphs not drawn yet: their images are still being made (GlyphCache::pending).
    std::size_t pendingGlyphs = 0;
};

struct TextLayoutInput {
    std::string_view text;  // UTF-8
    float fontSize = 14;
    TextAnchor alignment{};
    bool wrap = true;
    TextRect rect;
    float scroll = 0;
    // For a block anchored at the top of its rect: lines starting more than this below the
    // rect's top are left out (a page's text past what can show costs nothing). 0: no bound.
    float maxHeight = 0;
};

TextBlock layoutText(TextSystem& text, const TextLayoutInput& input);

// The side a line is aligned to: 0 left, 1 centre, 2 right. Left is the start of the line,
// which for a right-to-left paragraph is its right.
int alignedColumn(TextAnchor alignment, bool rightToLeft);

}  // namespace hw::text
