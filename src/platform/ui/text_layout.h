#pragma once
// Text layout: a UI text's string placed inside its rect as glyph quads, in the rect's local
// canvas units (y up), from the text module's shaped lines (fallback fonts, bidi order,
// joined scripts, colour emoji).
//
// The font size is the em size in canvas units. Lines break at "\n" and, with wrap set, before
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
#include "platform/ui/rect_transform.h"

#include <memory>
#include <string_view>
#include <vector>

namespace hw::ui {

enum class TextAnchor;

struct GlyphQuad {
    Vec2 min{0}, max{0};      // local canvas units, y up
    Vec2 uvMin{0}, uvMax{0};  // page coordinates of min and max (v = 1 at the page's top row)
    int page = -1;            // index into the glyph cache's pages
};

struct TextLine {
    std::shared_ptr<const text::TextLayout> layout;
    std::size_t begin = 0;  // byte offset of the line's text in the whole text
    Vec2 origin{0};         // the left end of the line on its baseline
};

struct TextBlock {
    std::vector<GlyphQuad> quads;  // in the order the lines show them
    std::vector<TextLine> lines;
    // Glyphs not drawn yet: their images are still being made (text::GlyphCache::pending).
    std::size_t pendingGlyphs = 0;
};

struct TextLayoutInput {
    std::string_view text;  // UTF-8
    float fontSize = 14;
    TextAnchor alignment{};
    bool wrap = true;
    Rect rect;
    float scroll = 0;
};

TextBlock layoutText(text::TextSystem& text, const TextLayoutInput& input);

// The side a line is aligned to: 0 left, 1 centre, 2 right. Left is the start of the line,
// which for a right-to-left paragraph is its right.
int alignedColumn(TextAnchor alignment, bool rightToLeft);

}  // namespace hw::ui
