#pragma once
// Plain page images for the simulated web, so a renderer has something to show: the page's
// colour, a title band with the page's title, its text wrapped below, blue link boxes, white
// fields with their text and a caret, a scroll bar; a reddish page that says what went wrong
// for errors; the keyboard's keys with their labels. Text is drawn through the text module
// (any script); without fonts (`text` null) the pages show everything but their text.
// Images are RGBA8, top row first, width x height x 4 bytes. Main thread only.

#include "platform/web/sim/keyboard_layout.h"
#include "platform/web/sim/sim_document.h"
#include "platform/web/web_view_backend.h"

namespace hw::text {
class TextSystem;
}  // namespace hw::text

#include <cstdint>
#include <vector>

namespace hw::web::sim {

// Fills `pixels` (resized as needed, so a reused buffer keeps its memory). False when glyphs
// were still being made (text::GlyphCache::pending): painting again once they arrived shows
// them.
bool paintDocument(const SimDocument& doc, PageSize size, std::vector<std::uint8_t>& pixels,
                   text::TextSystem* text);
bool paintKeyboard(const KeyboardLayout& layout, bool shift, PageSize size,
                   std::vector<std::uint8_t>& pixels, text::TextSystem* text);
// What a key shows: its character (shifted while Shift is on), a symbol for the named keys.
std::string keyLabel(const KeyCap& key, bool shift);
// An empty white page (before the first navigation).
void paintBlank(PageSize size, std::vector<std::uint8_t>& pixels);

}  // namespace hw::web::sim
