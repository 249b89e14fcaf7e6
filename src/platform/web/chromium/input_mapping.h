#pragma once
// InputMapping: the web view's input as the page's input events. Points come in the page's
// device pixels and go in CSS pixels of the page's visual viewport: a page without a viewport
// tag is laid out 980 CSS pixels wide and shown zoomed out to fit, so they are divided by the
// page scale the browser last reported. Wheel deltas stay in device pixels, which is how the
// browser takes them. Touches are stamped with the browser's clock.
//
//   mapping.takePageScale(frameMetadata.pageScaleFactor);
//   for (Json& event : mapping.click(pixel)) send("Input.dispatchMouseEvent", event);
//
// Threads: none of its own; the page target's lock guards it.

#include "platform/engine/math.h"
#include "platform/web/web_view_backend.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace hw::web::chromium {

class InputMapping {
public:
    // Keeps a page scale (device pixels per CSS pixel of the visual viewport) the browser
    // reported, when it is a usable one.
    void takePageScale(double scale);

    // Input.dispatchMouseEvent parameters: a left click (move, press, release) and a wheel.
    std::vector<nlohmann::json> click(Vec2 pixel) const;
    nlohmann::json wheel(Vec2 delta, Vec2 pixel) const;
    // Input.dispatchMouseEvent parameters of a held press: the press (a move, then the
    // press), a move with the button down, or the release.
    std::vector<nlohmann::json> press(PressType type, Vec2 pixel) const;

    // Input.dispatchTouchEvent parameters for the fingers on the page after a touch.
    // `seconds`: when the fingers were there, on the web view's clock; `now`: the browser's
    // clock (seconds since the epoch). A touch is stamped with the time the finger was there,
    // not the time the event reaches the browser: on a busy machine events arrive bunched,
    // and a flick would lose its speed.
    nlohmann::json touch(TouchType type, const std::vector<TouchPoint>& fingers, double seconds,
                         double now);

private:
    Vec2 cssPoint(Vec2 pixel) const { return pixel / static_cast<float>(pageScale_); }

    double pageScale_ = 1;
    // Added to a touch's time to give the browser's clock; set at the start of each touch
    // sequence.
    double touchClockOffset_ = 0;
};

}  // namespace hw::web::chromium
