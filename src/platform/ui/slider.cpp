/*
 * Each change of the value goes through set, which clamps and stores it, moves the visuals and
 * then raises the event. Pointer input runs the other way: a screen position becomes a fraction
 * along the area rect, and setNormalizedValue turns that into a value. The direction enters only
 * as an axis index and a reversed flag, so the same arithmetic serves all four directions. offset_
 * carries the grab point from the press to the drags that follow it.
 */
#include "platform/ui/slider.h"

#include "platform/engine/engine.h"
#include "platform/ui/notify.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_module.h"

#include <algorithm>
#include <cmath>
#include "platform/io/reflection.h"

namespace hw::ui {
namespace {

RectTransform* parentRect(const RectTransform& rt) {
    const Transform* parent = rt.transform().parent();
    return parent ? rectTransformOf(parent->gameObject()) : nullptr;
}
}  // namespace

void registerSlider(io::Registry& registry) {
    io::registerEnum<SliderDirection>(registry, "SliderDirection",
                                      {{"LeftToRight", SliderDirection::LeftToRight},
                                       {"RightToLeft", SliderDirection::RightToLeft},
                                       {"BottomToTop", SliderDirection::BottomToTop},
                                       {"TopToBottom", SliderDirection::TopToBottom}});
    io::registerComponent<Slider>(registry, "Slider")
        .base<Selectable>()
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .property("value", &Slider::value, &Slider::setValue);
}

float Slider::value() const {
    return value_;
}
void Slider::setValue(float v) {
    set(v, true);
}
void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

float Slider::clampValue(float v) const {
    // Sorted because std::clamp needs lo <= hi. normalizedValue keeps the given order instead, so
    // a slider from 10 to 0 is empty at 10 and full at 0.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    // std::clamp would let a NaN through, and as NaN differs from itself, set would then report a
    // change each time.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0;
    return math::clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * math::clamp01(t));
}

void Slider::refresh() {
    set(value_, true);
}

void Slider::set(float v, bool notifyListeners) {
    v = clampValue(v);
    // Compared after clamping: asking for 5 when the value already sits at a maximum of 1 raises
    // no event. The visuals are updated either way, since the range or direction may have changed.
    const bool changed = v != value_;
    value_ = v;
    updateVisuals();
    if (changed && notifyListeners)
        onValueChanged.invokeEach(listenerErrors(*this, "onValueChanged listener"), v);
}

int Slider::axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft
               ? 0
               : 1;
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

RectTransform* Slider::clickRect() const {
    // The handle is placed along its parent rect, so measuring the pointer in that same rect makes
    // the handle land where the pointer is.
    if (RectTransform* h = handleRect.get()) {
        if (RectTransform* p = parentRect(*h)) return p;
    }
    if (RectTransform* f = fillRect.get()) {
        if (RectTransform* p = parentRect(*f)) return p;
    }
    return rectTransformOf(gameObject());
}

void Slider::updateVisuals() {
    const int a = axis();
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        if (RectTransform* area = parentRect(*fill)) {
            const Rect r = area->rect();
            fill->sizeDelta[a] = t * (a == 0 ? r.width : r.height);
            // Pivot and position both go to the edge where the range starts, so the fill grows
            // away from it: at 0.25 in an area 200 wide it gets 50, from the left edge, or from
            // the right when reversed.
            fill->pivot[a] = reversed() ? 1.0f : 0.0f;
            Vec3 p = fill->transform().localPosition();
            p[a] = reversed() ? r.max()[a] : r.min()[a];
            fill->transform().setLocalPosition(p);
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        if (RectTransform* area = parentRect(*handle)) {
            const Rect r = area->rect();
            // Positions are measured from the rect's minimum, so RightToLeft at 0.25 in an area
            // 200 wide puts the handle 150 from the left edge.
            const float along = reversed() ? 1 - t : t;
            Vec3 p = handle->transform().localPosition();
            p[a] = r.min()[a] + along * (a == 0 ? r.width : r.height);
            handle->transform().setLocalPosition(p);
        }
    }
}

void Slider::updateDrag(const PointerEventData& e) {
    RectTransform* area = clickRect();
    if (!area) return;
    Vec2 local;
    if (!area->screenPointToLocalPoint(e.position, e.pressEventCamera(), local)) return;
    const Rect r = area->rect();
    const float size = axis() == 0 ? r.width : r.height;
    if (size <= 0) return;
    // With an area 200 wide starting at -100, a pointer at 30 and a grab offset of 10, this gives
    // (30 + 100 - 10) / 200 = 0.6. The handle then sits at 20, still 10 behind the pointer.
    const float along = math::clamp01((local[axis()] - r.min()[axis()] - offset_[axis()]) / size);
    setNormalizedValue(reversed() ? 1 - along : along);
}

void Slider::handlePointerDown(PointerEventData& e) {
    Selectable::handlePointerDown(e);
    if (e.button != InputButton::Left || !isInteractable()) return;
    // Reset so that the offset of an earlier grab does not shift a press beside the handle.
    offset_ = Vec2(0);
    RectTransform* handle = handleRect.get();
    Vec2 local;
    if (handle && handle->containsScreenPoint(e.position, e.pressEventCamera()) &&
        handle->screenPointToLocalPoint(e.position, e.pressEventCamera(), local)) {
        // Grabbed the handle: keep the grab point under the pointer.
        offset_ = local;
    } else {
        updateDrag(e);
    }
}

void Slider::handleInitializePotentialDrag(PointerEventData& e) {
    // The touch module turns the threshold on again at each press before sending this event, so it
    // has to be cleared every time.
    e.useDragThreshold = false;
}

void Slider::handleDrag(PointerEventData& e) {
    if (e.button == InputButton::Left && isInteractable()) updateDrag(e);
}

void Slider::awake() {
    Selectable::awake();
    set(value_, false);
}

}  // namespace hw::ui
