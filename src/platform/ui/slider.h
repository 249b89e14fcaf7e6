#pragma once
// Slider: a value between minValue and maxValue, shown by a fill rect and a handle rect, set
// by code or by pressing and dragging along the slider.
//
// The value is always clamped to [minValue, maxValue] (and rounded with wholeNumbers);
// setValue raises onValueChanged(value) when the stored value changes, setValueWithoutNotify
// does not. A press on the slider's area (the handle's parent rect, else the fill's parent,
// else the slider's own rect) jumps the value to the pointer unless the press hit the
// handle; dragging then follows the pointer (keeping the grab offset on the handle). Drags
// start at the first movement, without a threshold.
//
// Visuals: the fill rect's width (or height) and the handle's position along its parent are
// set from the normalised value, for rects whose pivot is their own; both are optional.
//
// Main thread only.

#include "platform/engine/event.h"
#include "platform/ui/selectable.h"

namespace hw::ui {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public InitializePotentialDragHandler, public DragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    Event<Slider, float> onValueChanged;

    float value() const;
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // (value - min) / (max - min), 0 when the range is empty.
    float normalizedValue() const;
    void setNormalizedValue(float t);
    // The range or the rounding rule changed: re-clamps and updates the visuals.
    void refresh();

    void handlePointerDown(PointerEventData& e) override;
    void handleInitializePotentialDrag(PointerEventData& e) override;
    void handleDrag(PointerEventData& e) override;

    void awake() override;

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    // Sets the value from the pointer's position along the slider's area.
    void updateDrag(const PointerEventData& e);
    RectTransform* clickRect() const;
    bool reversed() const;
    int axis() const;

    float value_ = 0;
    Vec2 offset_{0};  // grab offset inside the handle, canvas units
};

}  // namespace hw::ui
