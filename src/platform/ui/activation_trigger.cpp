/*
 * Polls the active state of one object and runs a list of scene calls when it changes. start()
 * records the baseline, update() compares against it and hands the matching list to run(), which
 * keeps one failing call from stopping the rest.
 */
#include "platform/ui/activation_trigger.h"

#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/ui/event_system.h"
#include "platform/ui/register_module.h"

#include <string>

namespace hw::ui {

void registerActivationTrigger(io::Registry& registry) {
    io::registerComponent<ActivationTrigger>(registry, "ActivationTrigger")
        .field("target", &ActivationTrigger::target)
        .field("onDeactivated", &ActivationTrigger::onDeactivated)
        .field("onActivated", &ActivationTrigger::onActivated);
}

bool ActivationTrigger::watchedActive() const {
    const SceneObject* watched = target.get();
    return watched && watched->activeInHierarchy();
}

void ActivationTrigger::start() {
    // A target that is already active here runs nothing until it has gone inactive.
    wasActive_ = watchedActive();
}

void ActivationTrigger::update() {
    const bool active = watchedActive();
    if (active == wasActive_) return;
    // Stored before the calls run, so a call that switches the target back is seen as a new change
    // by the next update.
    wasActive_ = active;
    // A destroyed target counts as deactivated once and is then no longer watched.
    run(active ? onActivated : onDeactivated, active ? "onActivated" : "onDeactivated");
}

void ActivationTrigger::run(std::vector<SceneCall>& calls, std::string_view list) {
    BaseEventData event(EventSystem::current());
    // By index: a call may change the lists.
    for (std::size_t c = 0; c < calls.size(); ++c) {
        // A copy, since a call that resizes the list would leave a reference into it dangling.
        const SceneCall call = calls[c];
        std::string error;
        try {
            error = runSceneCall(call, event);
        } catch (...) {
            engine().reportException(this, list, std::current_exception());
        }
        // The call may have shortened the list, and calls[c] below would then be out of range.
        if (c >= calls.size()) return;
        if (!error.empty() && calls[c].failure.first()) {
            engine().log().error("ActivationTrigger on '" + gameObject().path() + "', " +
                                 std::string(list) + ", call " + std::to_string(c) + ": " + error);
        }
    }
}

}  // namespace hw::ui
