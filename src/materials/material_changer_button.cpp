/*
 * Shows one material on a swatch and puts it on the changer's object when hovered or pressed.
 * start fills the swatch and label and begins the delay; the pointer operations then report to the
 * changer through pointerOverButton, and leaving the button may start the changer's closing
 * routine. Both hovering and pressing go through apply.
 */
#include "materials/material_changer_button.h"

#include "materials/first_child.h"
#include "materials/material_changer.h"
#include "materials/register_module.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/io/reflection.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/scene_operation.h"
#include "platform/ui/text.h"

namespace hw::materials {
namespace {
using Button = MaterialChangerButton;
}  // namespace

void registerMaterialChangerButton(io::Registry& registry) {
    io::registerComponent<Button>(registry, "MaterialChangerButton")
        .field("title", &Button::title)
        .field("material", &Button::material)
        .field("obj", &Button::obj)
        .field("childRenderer", &Button::childRenderer)
        .field("buttonEnabled", &Button::buttonEnabled);
    ui::registerOperation<Button>(registry, "MaterialChangerButton", "OnPointerEnter",
                                  &Button::OnPointerEnter);
    ui::registerOperation<Button>(registry, "MaterialChangerButton", "OnPointerExit",
                                  &Button::OnPointerExit);
    ui::registerOperation<Button>(registry, "MaterialChangerButton", "OnPointerDown",
                                  &Button::OnPointerDown);
}

void MaterialChangerButton::start() {
    Transform* swatch = firstChild(transform());
    childRenderer = Ref<render::MeshRenderer>(
        swatch ? swatch->gameObject().getComponent<render::MeshRenderer>() : nullptr);
    // Without a material the swatch keeps the one its template gave it.
    if (childRenderer && material) childRenderer->setSharedMaterial(material);
    if (auto* label = gameObject().getComponentInChildren<ui::Text>()) label->text = title;
    startRoutine(EnableButton());
}

Routine MaterialChangerButton::EnableButton() {
    co_await Seconds{kEnableDelay};
    buttonEnabled = true;
}

void MaterialChangerButton::apply() {
    MaterialChanger* changer = obj.get();
    if (!changer || !material) return;
    if (render::Renderer* target = changer->objectToChange.get())
        target->setSharedMaterial(material);
}

void MaterialChangerButton::OnPointerEnter() {
    // Reported even before the button is enabled, so a closing check at the end of this frame
    // finds the pointer over a button and leaves the menu open.
    if (MaterialChanger* changer = obj.get()) changer->pointerOverButton = true;
    if (buttonEnabled) apply();
}

void MaterialChangerButton::OnPointerExit() {
    MaterialChanger* changer = obj.get();
    if (!changer) return;
    changer->pointerOverButton = false;
    // The flag has to be cleared before this check can close the menu. Leaving within the first
    // 0.3 s clears it too but starts no check, so the menu stays open until a later exit starts
    // one.
    if (buttonEnabled) startRoutine(changer->TryDestroyMenu());
}

void MaterialChangerButton::OnPointerDown() {
    apply();
}

}  // namespace hw::materials
