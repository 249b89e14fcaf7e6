#pragma once
// Text layout: a UI text's string placed inside its rect as glyph quads, in the rect's local
// canvas units (y up).
//
// The font size is the em size in canvas units. Lines break at "\n" and, with wrap set, at
// the last space before a word would overflow the rect's width (a word wider than the rect
// breaks between letters). Without wrap, glyphs are clipped at the rect's left and right
// edges. Lines are aligned horizontally per line and as a block vertically; they may overflow
// the rect's height.

#include "platform/engine/math.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <string_view>
#include <vector>

namespace hw::gl {

class GlyphAtlas;

struct GlyphQuad {
    Vec2 min{0}, max{0};      // local canvas units, y up
    Vec2 uvMin{0}, uvMax{0};  // atlas coordinates of min and max (t = 0 is the atlas's top row)
};

struct TextLayoutInput {
    std::string_view text;  // UTF-8
    float fontSize = 14;
    ui::TextAnchor alignment = ui::TextAnchor::UpperLeft;
    bool wrap = true;
    ui::Rect rect;
};

std::vector<GlyphQuad> layoutText(GlyphAtlas& atlas, const TextLayoutInput& input);

}  // namespace hw::gl
