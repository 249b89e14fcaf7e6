/*
 * After the settings check, clickWithGaze alone decides whether the trigger is wired and whether
 * each update passes its frame time to the dwell.
 */
#include "gaze/nvr_interactive_ui.h"

#include "platform/engine/engine.h"
#include "platform/io/reflection.h"

namespace hw::gaze {

namespace {
const auto registration =
    io::registerComponent<NvrInteractiveUI>("NvrInteractiveUI").base<GazeReactive>();
}  // namespace

void NvrInteractiveUI::start() {
    checkSettings("NvrInteractiveUI");
    // The trigger is wired only here, so clickWithGaze has to be set before start() runs.
    if (!clickWithGaze) return;
    wireTrigger();
}

void NvrInteractiveUI::update() {
    if (clickWithGaze) updateDwell(engine().time().deltaTime);
}

}  // namespace hw::gaze
