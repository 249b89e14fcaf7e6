#pragma once
// Plain page images for the simulated web, so a renderer has something to show: the page's
// colour, a title band, grey bars for its text, blue link boxes, white fields with their
// text as dark marks and a caret, a scroll bar; a reddish page for errors; the keyboard's keys.
// Images are RGBA8, top row first, width x height x 4 bytes.

#include "platform/web/sim/keyboard_layout.h"
#include "platform/web/sim/sim_document.h"
#include "platform/web/web_view_backend.h"

#include <cstdint>
#include <vector>

namespace hw::web::sim {

// Fills `pixels` (resized as needed, so a reused buffer keeps its memory).
void paintDocument(const SimDocument& doc, PageSize size, std::vector<std::uint8_t>& pixels);
void paintKeyboard(const KeyboardLayout& layout, bool shift, PageSize size,
                   std::vector<std::uint8_t>& pixels);
// An empty white page (before the first navigation).
void paintBlank(PageSize size, std::vector<std::uint8_t>& pixels);

}  // namespace hw::web::sim
