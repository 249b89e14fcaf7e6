#pragma once
// Selectable: the base of the interactive controls (ButtonClick, Slider, InputField). It
// keeps the control's pointer state (hovered, pressed, selected), shows it by tinting its
// target graphic (colour fade), selects its object on a press (not under a SelectionKeeper), and
// decides whether the control reacts at all.
//
// A selectable is interactable when its own flag is set, its canvas groups allow it, and it
// is active and enabled; a control that is not interactable reacts to no pointer event and
// shows the disabled tint (a change of the flag shows from the next update; a selected control
// that stops being interactable is deselected then). Switching the component off clears its
// state and its tint.
//
// Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_handlers.h"

namespace hw::ui {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Behaviour,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by the state; found on the object at awake if unset
    ColorBlock colors;

    // The own flag, the canvas groups and active-and-enabled together.
    bool isInteractable() const;

    SelectionState currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool hasSelection() const { return hasSelection_; }
    // Makes this object the event system's selected object.
    void select();

    void handlePointerEnter(PointerEventData& e) override;
    void handlePointerExit(PointerEventData& e) override;
    void handlePointerDown(PointerEventData& e) override;
    void handlePointerUp(PointerEventData& e) override;
    void handleSelect(BaseEventData& e) override;
    void handleDeselect(BaseEventData& e) override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

protected:
    // Re-applies the tint of the current state (instantly or with the fade).
    void refreshState(bool instant);

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
    bool lastShownInteractable_ = true;
    mutable CanvasGroupLookup groups_;
};

}  // namespace hw::ui
