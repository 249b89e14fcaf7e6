/*
 * Sorts the input modules on the current event system's object into touch and gaze, then disables
 * one and enables the other. When the wanted module is absent it throws before either is changed.
 */
#include "apps/hoverweb/input_modules.h"

#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/touch_input_module.h"

namespace hw::app {

std::string switchInputModule(Engine& engine, std::optional<InputMode> mode) {
    ui::EventSystem* system = ui::EventSystem::current();
    if (!system) throw InputModuleError("The scene has no event system: no input module to switch");
    ui::BaseInputModule* touch = nullptr;
    ui::BaseInputModule* gaze = nullptr;
    for (ui::BaseInputModule* m : system->gameObject().getComponents<ui::BaseInputModule>()) {
        // Binding a reference to the slot makes the first module of each kind win; later ones keep
        // their enabled state.
        ui::BaseInputModule*& slot = dynamic_cast<ui::TouchInputModule*>(m) ? touch : gaze;
        if (!slot) slot = m;
    }
    // Without a mode, a scene whose only module is a running touch module asks for gaze and so
    // throws below.
    const bool toGaze = mode ? *mode == InputMode::Gaze : system->currentInputModule() != gaze;
    if (toGaze && !gaze) throw InputModuleError("The scene has no gaze input module");
    if (!toGaze && !touch) throw InputModuleError("The scene has no touch input module");
    ui::BaseInputModule* on = toGaze ? gaze : touch;
    ui::BaseInputModule* off = toGaze ? touch : gaze;
    if (off) off->setEnabled(false);
    on->setEnabled(true);
    return std::string("Input: ") + (toGaze ? "gaze" : "touch") + " (" + on->typeName() + ")";
}

}  // namespace hw::app
