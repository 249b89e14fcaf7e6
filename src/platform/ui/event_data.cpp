/*
 * Looks up the selection through the weakly held event system and keeps the current and the
 * previous press target.
 */
#include "platform/ui/event_data.h"

#include "platform/ui/event_system.h"

namespace hw::ui {

BaseEventData::BaseEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}

SceneObject* BaseEventData::selectedObject() const {
    EventSystem* system = eventSystem_.get();
    return system ? system->selected() : nullptr;
}

void PointerEventData::setPressTarget(SceneObject* target) {
    // After A, B, B the last target must still be A.
    if (pressTarget_ == target) return;
    lastPressTarget_ = pressTarget_;
    pressTarget_ = target;
}

}  // namespace hw::ui
