/*
 * Passes clicks and presses of a ButtonClick on to the Button's own listeners. bind() holds the
 * two subscriptions and remembers which component they belong to; awake and enabling both call it,
 * and destruction drops them.
 */
#include "platform/ui/button.h"

#include "platform/io/reflection.h"
#include "platform/ui/button_click.h"
#include "platform/ui/notify.h"
#include "platform/ui/register_module.h"

namespace hw::ui {

void registerButton(io::Registry& registry) {
    io::registerComponent<Button>(registry, "Button")
        .field("interactable", &Button::interactable)
        .field("buttonClick", &Button::buttonClick);
}

Image* Button::image() const {
    ButtonClick* click = buttonClick.get();
    return click ? click->image() : nullptr;
}

bool Button::reacts() const {
    return isActiveAndEnabled() && interactable;
}

void Button::bind() {
    // Makes the repeated call from onEnable harmless, while a replaced or cleared buttonClick
    // falls through and is bound afresh.
    if (buttonClick && buttonClick == subscribedTo_) return;
    unbind();
    if (!buttonClick) {
        ButtonClick* found = gameObject().getComponentInChildren<ButtonClick>(true);
        if (!found) found = &gameObject().addComponent<ButtonClick>();
        buttonClick = found;
    }
    ButtonClick& click = *buttonClick;
    clickConnection_ = click.onClick.subscribe([this] {
        // Tested at each click, so switching `interactable` needs no rebinding. The callback
        // captures this, which is why onDestroy has to disconnect it.
        if (reacts()) onClick.invokeEach(listenerErrors(*this, "onClick listener"));
    });
    downConnection_ = click.onPointerDown.subscribe([this] {
        if (reacts()) onPointerDown.invokeEach(listenerErrors(*this, "onPointerDown listener"));
    });
    subscribedTo_ = buttonClick;
}

void Button::unbind() {
    clickConnection_.disconnect();
    downConnection_.disconnect();
    subscribedTo_ = nullptr;
}

void Button::awake() {
    bind();
}
void Button::onEnable() {
    bind();
}
void Button::onDestroy() {
    unbind();
}

}  // namespace hw::ui
