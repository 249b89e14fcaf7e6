#include "platform/web/chromium/input_mapping.h"

#include <algorithm>
#include <cmath>

namespace hw::web::chromium {

namespace {

using Json = nlohmann::json;

Json mouseEvent(const char* type, Vec2 at, const char* button, int buttons) {
    return {{"type", type},       {"x", at.x},       {"y", at.y},     {"button", button},
            {"buttons", buttons}, {"clickCount", 1}, {"modifiers", 0}};
}

}  // namespace

void InputMapping::takePageScale(double scale) {
    if (std::isfinite(scale) && scale > 0) pageScale_ = scale;
}

std::vector<Json> InputMapping::click(Vec2 pixel) const {
    const Vec2 at = cssPoint(pixel);
    return {mouseEvent("mouseMoved", at, "none", 0), mouseEvent("mousePressed", at, "left", 1),
            mouseEvent("mouseReleased", at, "left", 0)};
}

std::vector<Json> InputMapping::press(PressType type, Vec2 pixel) const {
    const Vec2 at = cssPoint(pixel);
    switch (type) {
        case PressType::Down:
            return {mouseEvent("mouseMoved", at, "none", 0),
                    mouseEvent("mousePressed", at, "left", 1)};
        case PressType::Move:
            return {mouseEvent("mouseMoved", at, "left", 1)};
        case PressType::Up:
            return {mouseEvent("mouseReleased", at, "left", 0)};
    }
    return {};
}

Json InputMapping::wheel(Vec2 delta, Vec2 pixel) const {
    Json wheel = mouseEvent("mouseWheel", cssPoint(pixel), "none", 0);
    wheel["deltaX"] = delta.x;
    wheel["deltaY"] = delta.y;
    return wheel;
}

// The fingers on the page after a touch, each of a fingertip's size. The browser tells the
// fingers apart by their ids and compares each event with the last: a finger no longer listed
// has lifted. So a finger that lifts while another stays is a move of the others; an end or a
// cancel lists none.
Json InputMapping::touch(TouchType type, const std::vector<TouchPoint>& fingers, double seconds,
                         double now) {
    static constexpr float kFingerRadius = 8;  // CSS pixels
    if (type == TouchType::Start) touchClockOffset_ = now - seconds;
    const bool last = fingers.empty();
    const char* name = type == TouchType::Start           ? "touchStart"
                       : type == TouchType::Move || !last ? "touchMove"
                       : type == TouchType::End           ? "touchEnd"
                                                          : "touchCancel";
    Json points = Json::array();
    if (type != TouchType::Cancel) {
        for (const TouchPoint& f : fingers) {
            const Vec2 at = cssPoint(f.pixel);
            points.push_back({{"x", at.x},
                              {"y", at.y},
                              {"id", f.id},
                              {"radiusX", kFingerRadius},
                              {"radiusY", kFingerRadius},
                              {"force", 1}});
        }
    }
    return {{"type", name},
            {"touchPoints", std::move(points)},
            {"modifiers", 0},
            {"timestamp", std::min(seconds + touchClockOffset_, now)}};
}

}  // namespace hw::web::chromium
