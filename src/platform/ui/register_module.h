#pragma once
// The ui module's registration entry: registers the modules it builds on, then the canvas, its
// graphics and controls, the event system and its input modules, raycasters and triggers. The
// program, a test or a benchmark calls it before it loads a scene that names them; a second call on
// the same registry does nothing (see platform/io/type_registry.h).

namespace hw::io {
class Registry;
}  // namespace hw::io

namespace hw::ui {

void registerModule(io::Registry& registry);

// The module's own registrations, each defined next to its type's code; registerModule calls
// them in this order (base types before the types derived from them).
void registerRectTransform(io::Registry& registry);
void registerCanvas(io::Registry& registry);
void registerCanvasGroup(io::Registry& registry);
void registerGraphic(io::Registry& registry);
void registerImage(io::Registry& registry);
void registerRawImage(io::Registry& registry);
void registerText(io::Registry& registry);
void registerSelectable(io::Registry& registry);
void registerButton(io::Registry& registry);
void registerButtonClick(io::Registry& registry);
void registerSlider(io::Registry& registry);
void registerInputField(io::Registry& registry);
void registerSelectionKeeper(io::Registry& registry);
void registerEventSystem(io::Registry& registry);
void registerTouchInputModule(io::Registry& registry);
void registerGraphicRaycaster(io::Registry& registry);
void registerPhysicsRaycaster(io::Registry& registry);
void registerEventTrigger(io::Registry& registry);
void registerActivationTrigger(io::Registry& registry);

}  // namespace hw::ui
