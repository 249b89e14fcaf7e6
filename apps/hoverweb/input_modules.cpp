/*
 * Sorts the current event system's input modules into a touch and a gaze slot, tells whether each
 * is filled, and enables one while disabling the other. The queries and the switch share one
 * lookup, run afresh on each call, so no module pointer is kept between calls.
 */
#include "apps/hoverweb/input_modules.h"

#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/touch_input_module.h"

namespace hw::app {

namespace {
struct Modules {
    ui::BaseInputModule* touch = nullptr;
    ui::BaseInputModule* gaze = nullptr;
};

// The touch and the gaze module of an event system.
Modules modulesOf(const ui::EventSystem& system) {
    Modules out;
    for (ui::BaseInputModule* m : system.gameObject().getComponents<ui::BaseInputModule>()) {
        // The first module of each sort takes the slot: touch, gaze A and gaze B give touch and A,
        // and B is not switched.
        ui::BaseInputModule*& slot = dynamic_cast<ui::TouchInputModule*>(m) ? out.touch : out.gaze;
        if (!slot) slot = m;
    }
    return out;
}
}  // namespace

bool hasGazeModule() {
    const ui::EventSystem* system = ui::EventSystem::current();
    return system && modulesOf(*system).gaze;
}

bool hasTouchModule() {
    const ui::EventSystem* system = ui::EventSystem::current();
    return system && modulesOf(*system).touch;
}

std::string switchInputModule(Engine& engine, std::optional<InputMode> mode) {
    ui::EventSystem* system = ui::EventSystem::current();
    if (!system) throw InputModuleError("The scene has no event system: no input module to switch");
    const auto [touch, gaze] = modulesOf(*system);
    // With no mode given, a current module other than gaze asks for gaze, so a scene with touch
    // alone throws below.
    const bool toGaze = mode ? *mode == InputMode::Gaze : system->currentInputModule() != gaze;
    if (toGaze && !gaze) throw InputModuleError("The scene has no gaze input module");
    if (!toGaze && !touch) throw InputModuleError("The scene has no touch input module");
    ui::BaseInputModule* on = toGaze ? gaze : touch;
    ui::BaseInputModule* off = toGaze ? touch : gaze;
    // The throws above come first, so a refused switch changes nothing.
    if (off) off->setEnabled(false);
    on->setEnabled(true);
    return std::string("Input: ") + (toGaze ? "gaze" : "touch") + " (" + on->typeName() + ")";
}

}  // namespace hw::app
