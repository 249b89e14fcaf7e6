/*
 * Registers the trigger's data for reflection and runs the entries that match an event.
 * handlesKind and handleEvent both go by the same entry list, so adding an entry is what makes the
 * object take a kind. handleEvent walks that list while scene calls and listeners may change it,
 * so it goes by index and checks again after each call. Failures are logged or reported with the
 * kind in the message and do not stop the remaining calls.
 */
#include "platform/ui/event_trigger.h"

#include "platform/engine/engine.h"
#include "platform/ui/notify.h"
#include "platform/ui/register_module.h"

#include "platform/io/reflection.h"

#include <string>

namespace hw::ui {

void registerEventTrigger(io::Registry& registry) {
    io::registerEnum<EventKind>(registry, "EventKind",
                                {{"PointerEnter", EventKind::PointerEnter},
                                 {"PointerExit", EventKind::PointerExit},
                                 {"PointerDown", EventKind::PointerDown},
                                 {"PointerUp", EventKind::PointerUp},
                                 {"PointerClick", EventKind::PointerClick},
                                 {"InitializePotentialDrag", EventKind::InitializePotentialDrag},
                                 {"BeginDrag", EventKind::BeginDrag},
                                 {"Drag", EventKind::Drag},
                                 {"EndDrag", EventKind::EndDrag},
                                 {"Drop", EventKind::Drop},
                                 {"Scroll", EventKind::Scroll},
                                 {"Select", EventKind::Select},
                                 {"Deselect", EventKind::Deselect},
                                 {"UpdateSelected", EventKind::UpdateSelected}});
    io::registerRecord<SceneCall>(registry, "SceneCall")
        .field("target", &SceneCall::target)
        .field("component", &SceneCall::component)
        .field("method", &SceneCall::method)
        .field("boolArgument", &SceneCall::boolArgument)
        .field("intArgument", &SceneCall::intArgument)
        .field("floatArgument", &SceneCall::floatArgument)
        .field("stringArgument", &SceneCall::stringArgument);
    // Only the kind and the scene calls are registered; callback is not a field here, so its
    // listeners have to be subscribed from code.
    io::registerRecord<TriggerEntry>(registry, "TriggerEntry")
        .field("eventID", &TriggerEntry::eventID)
        .field("calls", &TriggerEntry::calls);
    io::registerComponent<EventTrigger>(registry, "EventTrigger")
        .field("triggers", &EventTrigger::triggers);
}

// The reference points into the triggers vector, so a later append can leave it dangling: use it
// at once instead of keeping it.
TriggerEntry& EventTrigger::entry(EventKind kind) {
    for (TriggerEntry& e : triggers) {
        if (e.eventID == kind) return e;
    }
    return addEntry(kind);
}

TriggerEntry& EventTrigger::addEntry(EventKind kind) {
    TriggerEntry& e = triggers.emplace_back();
    e.eventID = kind;
    return e;
}

EventTrigger& EventTrigger::findOrAdd(SceneObject& object) {
    if (auto* t = object.getComponent<EventTrigger>()) return *t;
    return object.addComponent<EventTrigger>();
}

bool EventTrigger::handlesKind(EventKind kind) const {
    for (const TriggerEntry& e : triggers) {
        if (e.eventID == kind) return true;
    }
    return false;
}

void EventTrigger::handleEvent(EventKind kind, BaseEventData& data) {
    const std::string where = std::string(toString(kind)) + " trigger listener";
    // By index: a listener may append entries (which can move the list).
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        // The size is read again on each pass, so an entry of this kind appended by a listener
        // still runs within the same event.
        if (triggers[i].eventID != kind) continue;
        for (std::size_t c = 0; c < triggers[i].calls.size(); ++c) {
            // A copy, because the call may run code that grows or clears the list and would
            // destroy the call while it is in use.
            const SceneCall call = triggers[i].calls[c];
            std::string error;
            try {
                error = runSceneCall(call, data);
            } catch (...) {
                engine().reportException(this, where, std::current_exception());
            }
            // The call may have shortened either list. The return then ends the whole event,
            // including this entry's callback and the entries after it.
            if (i >= triggers.size() || c >= triggers[i].calls.size()) return;
            // A call that threw left error empty, so it is reported once, in the catch. The
            // failure state is read from the stored call because the copy is gone after this pass.
            if (!error.empty() && triggers[i].calls[c].failure.first()) {
                engine().log().error("EventTrigger on '" + gameObject().path() + "', " +
                                     std::string(toString(kind)) + " entry " + std::to_string(i) +
                                     ", call " + std::to_string(c) + ": " + error);
            }
        }
        // The raise works on its own list of handlers, so a listener that adds entries (and so
        // moves this one) does not pull it from under the raise.
        triggers[i].callback.invokeEach(listenerErrors(*this, where), data);
    }
}

}  // namespace hw::ui
