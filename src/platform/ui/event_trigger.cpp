#include "platform/ui/event_trigger.h"

#include "platform/engine/engine.h"
#include "platform/ui/notify.h"

#include "platform/io/reflection.h"

#include <string>

namespace hw::ui {
namespace {
const auto kinds = io::registerEnum<EventKind>(
    "EventKind", {{"PointerEnter", EventKind::PointerEnter},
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
const auto call = io::registerRecord<SceneCall>("SceneCall")
                      .field("target", &SceneCall::target)
                      .field("component", &SceneCall::component)
                      .field("method", &SceneCall::method)
                      .field("boolArgument", &SceneCall::boolArgument)
                      .field("intArgument", &SceneCall::intArgument)
                      .field("floatArgument", &SceneCall::floatArgument)
                      .field("stringArgument", &SceneCall::stringArgument);
const auto entry = io::registerRecord<TriggerEntry>("TriggerEntry")
                       .field("eventID", &TriggerEntry::eventID)
                       .field("calls", &TriggerEntry::calls);
const auto registration =
    io::registerComponent<EventTrigger>("EventTrigger").field("triggers", &EventTrigger::triggers);
}  // namespace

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

void EventTrigger::run(EventKind kind, BaseEventData& data) {
    const std::string where = std::string(toString(kind)) + " trigger listener";
    // By index: a listener may append entries (which can move the list).
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID != kind) continue;
        for (std::size_t c = 0; c < triggers[i].calls.size(); ++c) {
            const SceneCall call = triggers[i].calls[c];
            std::string error;
            try {
                error = runSceneCall(call, data);
            } catch (...) {
                engine().reportException(this, where, std::current_exception());
            }
            if (i >= triggers.size() || c >= triggers[i].calls.size()) return;
            if (!error.empty() && !triggers[i].calls[c].reported) {
                triggers[i].calls[c].reported = true;
                engine().log().error("EventTrigger on '" + gameObject().path() + "', " +
                                     std::string(toString(kind)) + " entry " + std::to_string(i) +
                                     ", call " + std::to_string(c) + ": " + error);
            }
        }
        const Event<BaseEventData&> callback = triggers[i].callback;
        notify(*this, callback, where, data);
    }
}

void EventTrigger::handlePointerEnter(PointerEventData& e) {
    run(EventKind::PointerEnter, e);
}
void EventTrigger::handlePointerExit(PointerEventData& e) {
    run(EventKind::PointerExit, e);
}
void EventTrigger::handlePointerDown(PointerEventData& e) {
    run(EventKind::PointerDown, e);
}
void EventTrigger::handlePointerUp(PointerEventData& e) {
    run(EventKind::PointerUp, e);
}
void EventTrigger::handlePointerClick(PointerEventData& e) {
    run(EventKind::PointerClick, e);
}
void EventTrigger::handleInitializePotentialDrag(PointerEventData& e) {
    run(EventKind::InitializePotentialDrag, e);
}
void EventTrigger::handleBeginDrag(PointerEventData& e) {
    run(EventKind::BeginDrag, e);
}
void EventTrigger::handleDrag(PointerEventData& e) {
    run(EventKind::Drag, e);
}
void EventTrigger::handleEndDrag(PointerEventData& e) {
    run(EventKind::EndDrag, e);
}
void EventTrigger::handleDrop(PointerEventData& e) {
    run(EventKind::Drop, e);
}
void EventTrigger::handleScroll(PointerEventData& e) {
    run(EventKind::Scroll, e);
}
void EventTrigger::handleSelect(BaseEventData& e) {
    run(EventKind::Select, e);
}
void EventTrigger::handleDeselect(BaseEventData& e) {
    run(EventKind::Deselect, e);
}
void EventTrigger::handleUpdateSelected(BaseEventData& e) {
    run(EventKind::UpdateSelected, e);
}

}  // namespace hw::ui
