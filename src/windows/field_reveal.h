#pragma once
// Keeping the page field being edited clear of the on-screen keyboard, as a phone's browser
// scrolls a focused field into view above its keyboard.
//
// keyboardCoverTop() measures, on the page's own pixels, where the part of the page that is
// out of the user's sight because of the keyboard begins: where the keyboard's top edge is seen
// across the page from the eye when the keyboard hangs in front of it, else the page's bottom
// edge (the keyboard hangs just below it). revealScroll() says how far the page must scroll
// for the field to end a comfortable margin above that row.
//
//   const float top = keyboardCoverTop(page, keyboard, camera.transform().position());
//   if (float dy = revealScroll(field, top)) page.scrollPixels({0, dy}, fieldCentre);
//
// Pure functions of their arguments; main thread (they read transforms).

#include "platform/engine/math.h"
#include "platform/web/page_field.h"

namespace hw::webview {
class WebView;
}

namespace hw::windows {

// Page pixels from the page's top; at most the page's height.
float keyboardCoverTop(const webview::WebView& page, const webview::WebView& keyboard, Vec3 eye);

// Page pixels to scroll down (the content moves up) so that the field's bottom lies a margin
// (half the field's height, from 4 % to 10 % of the page's) above `coverTop`, without scrolling
// its top closer than that margin to the page's top; 0 when it is clear already. `pageHeight`
// in page pixels.
float revealScroll(const web::PageField& field, float coverTop, float pageHeight);

}  // namespace hw::windows
