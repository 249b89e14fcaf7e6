#pragma once
// A notice drawn over a page's last frame when the page itself cannot show one: its renderer
// crashed or the browser went away. The frame is dimmed to gray and the lines of text are
// drawn centred in white (any script, through the text module), so the surface plainly stops
// looking like a live page. Any thread: notices share one text system of their own, under a
// lock.

#include "platform/web/chromium/frame_decoder.h"

#include <string_view>

namespace hw::web::chromium {

// Draws over `frame` (width x height RGBA; an empty frame is first made `width` x `height`
// of dark gray). Lines are separated by '\n'; without any font only the dimming is drawn.
void drawNotice(DecodedFrame& frame, int width, int height, std::string_view text);

}  // namespace hw::web::chromium
