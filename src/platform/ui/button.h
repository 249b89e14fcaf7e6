#pragma once
// Button: the UI button of the window controls. It sits on the control's object above its
// click component (ButtonClick, on the same object or a child; one is added to the object at
// awake when none is found) and re-raises the click component's notifications:
//   onClick        a click on the button
//   onPointerDown  a press on the button
// only while the Button itself is active and enabled (Behaviour::setEnabled) and
// `interactable`. Switching a button fully off is: interactable = false, click component
// off, Button off; then it neither tints nor reacts to any pointer event.
//
// Listeners run in the order added; one that throws is logged and the others still run.
// Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace hw::ui {

class ButtonClick;
class Image;

class Button : public Behaviour {
public:
    bool interactable = true;
    Ref<ButtonClick> buttonClick;  // the click component; found or added at awake

    Event<Button> onClick;
    Event<Button> onPointerDown;

    // The click component's image, or null.
    Image* image() const;

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

private:
    bool reacts() const;
    // Listens to buttonClick (finding or adding one when unset); re-binds when the field was
    // changed since.
    void bind();
    void unbind();

    Ref<ButtonClick> subscribedTo_;
    Connection clickConnection_;
    Connection downConnection_;
};

}  // namespace hw::ui
