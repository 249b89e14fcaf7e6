/*
 * Turns left-button pointer events, and direct calls to press(), into the component's two
 * notifications while it is interactable.
 */
#include "platform/ui/button_click.h"

#include "platform/io/reflection.h"
#include "platform/ui/image.h"
#include "platform/ui/notify.h"
#include "platform/ui/register_module.h"

namespace hw::ui {

void registerButtonClick(io::Registry& registry) {
    io::registerComponent<ButtonClick>(registry, "ButtonClick").base<Selectable>();
}

Image* ButtonClick::image() const {
    // Null when the target graphic is unset or is some other kind of graphic.
    return dynamic_cast<Image*>(targetGraphic.get());
}

void ButtonClick::press() {
    if (isInteractable()) onClick.invokeEach(listenerErrors(*this, "onClick listener"));
}

void ButtonClick::handlePointerDown(PointerEventData& e) {
    // The base sees presses of every button, and before the listeners run.
    Selectable::handlePointerDown(e);
    if (e.button == InputButton::Left && isInteractable()) {
        onPointerDown.invokeEach(listenerErrors(*this, "onPointerDown listener"));
    }
}

void ButtonClick::handlePointerClick(PointerEventData& e) {
    if (e.button == InputButton::Left) press();
}

}  // namespace hw::ui
