/*
 * Passes a component's requests on to its object and engine: routines run in the engine's
 * scheduler with the component as owner, and a flipped enabled flag is reported to the engine.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"

namespace hw {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!owner_->liveActive_ || destroyed_) {
        engine().log().error("Routine of " + typeName() + " on '" + owner_->name() +
                             "' could not be started: the object is inactive");
        return {};
    }
    return engine().scheduler().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    engine().scheduler().stop(handle);
}

void Component::stopAllRoutines() {
    engine().scheduler().stopAll(this);
}

void Behaviour::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before attachment there is no owner, so only the flag changes.
    if (owner_) engine().behaviourEnabledChanged(*this, {});
}

}  // namespace hw
