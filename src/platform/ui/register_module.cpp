/*
 * Registers the ui types with a registry, after the io, render and physics modules they build on.
 * The beginModule check ends a repeated call before any type is registered again. Order matters in
 * the list: Graphic comes before RawImage, which names it as its base, so a new type goes after
 * its own base.
 */
#include "platform/ui/register_module.h"

#include "platform/io/register_module.h"
#include "platform/io/type_registry.h"
#include "platform/physics/register_module.h"
#include "platform/render/register_module.h"

namespace hw::ui {

void registerModule(io::Registry& registry) {
    if (!registry.beginModule("ui")) return;
    io::registerModule(registry);
    render::registerModule(registry);
    physics::registerModule(registry);
    registerRectTransform(registry);
    registerCanvas(registry);
    registerCanvasGroup(registry);
    registerGraphic(registry);
    registerImage(registry);
    registerRawImage(registry);
    registerText(registry);
    registerSelectable(registry);
    registerButton(registry);
    registerButtonClick(registry);
    registerSlider(registry);
    registerInputField(registry);
    registerSelectionKeeper(registry);
    registerEventSystem(registry);
    registerTouchInputModule(registry);
    registerGraphicRaycaster(registry);
    registerPhysicsRaycaster(registry);
    registerEventTrigger(registry);
    registerActivationTrigger(registry);
}

}  // namespace hw::ui
