#include "platform/ui/button_click.h"

#include "platform/io/reflection.h"
#include "platform/ui/image.h"
#include "platform/ui/notify.h"

namespace hw::ui {
namespace {
const auto registration = io::registerComponent<ButtonClick>("ButtonClick").base<Selectable>();
}  // namespace

Image* ButtonClick::image() const {
    return dynamic_cast<Image*>(targetGraphic.get());
}

void ButtonClick::press() {
    if (isInteractable()) notify(*this, onClick, "onClick listener");
}

void ButtonClick::handlePointerDown(PointerEventData& e) {
    Selectable::handlePointerDown(e);
    if (e.button == InputButton::Left && isInteractable()) {
        notify(*this, onPointerDown, "onPointerDown listener");
    }
}

void ButtonClick::handlePointerClick(PointerEventData& e) {
    if (e.button == InputButton::Left) press();
}

}  // namespace hw::ui
