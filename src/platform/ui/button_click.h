#pragma once
// ButtonClick: the click component of a button. It takes the pointer events of the button's
// object, tints its image with the pointer state, and raises onPointerDown at a press and
// onClick at a click (release over it without a drag taking the press). The UI button
// (Button) listens to these and adds its own switch.
//
// `image()` is the target graphic as an Image: the artwork code tints (history buttons are
// tinted white or gray by the browser window).
//
// Listeners run in the order added; one that throws is logged and the others still run.
// Main thread only.

#include "platform/engine/event.h"
#include "platform/ui/selectable.h"

namespace hw::ui {

class Image;

class ButtonClick : public Selectable, public PointerClickHandler {
public:
    Event<ButtonClick> onClick;
    Event<ButtonClick> onPointerDown;

    Image* image() const;

    // Raises onClick as if clicked, when interactable.
    void press();

    void handlePointerDown(PointerEventData& e) override;
    void handlePointerClick(PointerEventData& e) override;
};

}  // namespace hw::ui
