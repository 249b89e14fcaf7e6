#pragma once
// Text: a string drawn inside the rect (UTF-8), in a font size given in canvas units, one
// colour, aligned within the rect. Lines break at "\n" and, with wrap set, at word
// boundaries that would overflow the rect's width. Any script draws: the text is shaped by
// the text module (fallback fonts, right-to-left runs, colour emoji).
//
// An input field that edits the text shows its caret and keeps it in view through caretX and
// scrollX (not scene fields). The laid-out block is kept until the string, size, alignment,
// wrap, rect or scroll change, or glyphs it was waiting for arrive, so an unchanged text costs
// nothing to draw again.
// Main thread only.

#include "platform/text/text_block.h"
#include "platform/ui/graphic.h"

#include <optional>
#include <string>

namespace hw::ui {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    text::TextAnchor alignment = text::TextAnchor::UpperLeft;
    bool wrap = true;

    // A caret at this x along the first line, from the line's left end, in canvas units.
    std::optional<float> caretX;
    // Whether that caret is drawn in this frame (an editing field blinks it).
    bool caretShown = true;
    // How far the lines are shifted to the left, in canvas units.
    float scrollX = 0;

    // The text laid out in its rect, made again only when what it depends on changed.
    const text::TextBlock& block(text::TextSystem& system) const;

private:
    struct BlockKey {
        std::string text;
        int fontSize = 0;
        text::TextAnchor alignment{};
        bool wrap = false;
        float x = 0, y = 0, width = 0, height = 0, scroll = 0;
    };
    mutable std::optional<BlockKey> blockKey_;
    mutable text::TextBlock block_;
    mutable std::uint64_t blockGeneration_ = 0;
};

}  // namespace hw::ui
