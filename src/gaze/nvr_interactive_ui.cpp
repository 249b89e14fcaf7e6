/*
 * Registers the gaze settings of a UI element and, when clickWithGaze is set, wires its trigger at
 * start-up and advances the dwell click each frame.
 */
#include "gaze/nvr_interactive_ui.h"

#include "gaze/register_module.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"

namespace hw::gaze {

void registerNvrInteractiveUi(io::Registry& registry) {
    io::registerComponent<NvrInteractiveUI>(registry, "NvrInteractiveUI").base<GazeReactive>();
}

void NvrInteractiveUI::start() {
    checkSettings("NvrInteractiveUI");
    if (!clickWithGaze) return;
    wireTrigger();
}

void NvrInteractiveUI::update() {
    if (clickWithGaze) updateDwell(engine().time().deltaTime);
}

}  // namespace hw::gaze
