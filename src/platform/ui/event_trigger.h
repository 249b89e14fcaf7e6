#pragma once
// EventTrigger: routes the pointer events of its object to listeners, per event kind.
//
// `triggers` is a list of entries, each an event kind with its listeners. The trigger takes
// only the kinds it has entries for (other kinds go on to the parents); every entry whose
// kind matches an event runs, in list order, and within an entry first its scene calls, then
// its code listeners in the order added. A listener may be added to an existing entry.
//
//   auto& trigger = ui::EventTrigger::findOrAdd(gameObject());
//   trigger.entry(ui::EventKind::PointerClick).callback.subscribe([](ui::BaseEventData&) {...});
//
// Scene calls name a public operation by target object, component type and method name
// (scene_operation.h), with an optional constant argument; they are looked up at each call.
// A call that names something missing does nothing and logs one error naming the trigger's
// object, the entry and what is missing.
//
// Listeners that throw are logged and the others still run. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/event_kind.h"
#include "platform/ui/scene_operation.h"

#include <string>
#include <vector>

namespace hw::ui {

class EventTrigger;

struct TriggerEntry {
    EventKind eventID = EventKind::PointerClick;
    std::vector<SceneCall> calls;
    Event<EventTrigger, BaseEventData&> callback;
};

class EventTrigger : public Behaviour, public KindFilter, public AnyEventHandler {
public:
    std::vector<TriggerEntry> triggers;

    // The first entry of the kind; appended when there is none.
    TriggerEntry& entry(EventKind kind);
    // Appends a new entry of the kind (even when one exists).
    TriggerEntry& addEntry(EventKind kind);

    // The trigger on `object`, added when there is none.
    static EventTrigger& findOrAdd(SceneObject& object);

    bool handlesKind(EventKind kind) const override;

private:
    // Runs the calls and listeners of every entry of the kind, in order.
    void handleEvent(EventKind kind, BaseEventData& e) override;
};

}  // namespace hw::ui
