/*
 * Turns a runtime event kind into a call of the matching handler interface on a scene object's
 * components. One switch maps the kind to a member function pointer, and both the interface test
 * and the call go through it, so the two cannot disagree. Bubbling first finds the nearest object
 * able to handle the kind, then dispatches to that object alone. Dispatch works on a snapshot of
 * the handlers and tests each again just before its call, since handlers may change the scene.
 */
#include "platform/ui/execute_events.h"

#include "platform/engine/engine.h"
#include "platform/ui/event_handlers.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace hw::ui {
namespace {

// The handler member function of each kind; its class is the interface, its parameter the
// record type.
template <class Visitor>
decltype(auto) visitKind(EventKind kind, Visitor&& v) {
    // Each case hands `v` a pointer of a different type, so `v` has to be generic, and it must
    // return the same type for all of them or the deduced return type fails to compile.
    switch (kind) {
        case EventKind::PointerEnter:
            return v(&PointerEnterHandler::handlePointerEnter);
        case EventKind::PointerExit:
            return v(&PointerExitHandler::handlePointerExit);
        case EventKind::PointerDown:
            return v(&PointerDownHandler::handlePointerDown);
        case EventKind::PointerUp:
            return v(&PointerUpHandler::handlePointerUp);
        case EventKind::PointerClick:
            return v(&PointerClickHandler::handlePointerClick);
        case EventKind::InitializePotentialDrag:
            return v(&InitializePotentialDragHandler::handleInitializePotentialDrag);
        case EventKind::BeginDrag:
            return v(&BeginDragHandler::handleBeginDrag);
        case EventKind::Drag:
            return v(&DragHandler::handleDrag);
        case EventKind::EndDrag:
            return v(&EndDragHandler::handleEndDrag);
        case EventKind::Drop:
            return v(&DropHandler::handleDrop);
        case EventKind::Scroll:
            return v(&ScrollHandler::handleScroll);
        case EventKind::Select:
            return v(&SelectHandler::handleSelect);
        case EventKind::Deselect:
            return v(&DeselectHandler::handleDeselect);
        case EventKind::UpdateSelected:
            return v(&UpdateSelectedHandler::handleUpdateSelected);
    }
    // Reached by a value that matches no case, such as an integer cast to EventKind.
    throw std::invalid_argument("unknown event kind");
}

// Left undefined so that a handler of any other shape (a non-void result, a record by value) fails
// to compile.
template <class F>
struct HandlerTraits;
template <class H, class D>
struct HandlerTraits<void (H::*)(D&)> {
    using Handler = H;
    using Data = D;
};

bool implements(const Component& c, EventKind kind) {
    return visitKind(kind, [&](auto fn) {
        using H = typename HandlerTraits<decltype(fn)>::Handler;
        // The cast searches the complete object, so an interface is found even though Component
        // itself does not derive from it.
        return dynamic_cast<const H*>(&c) != nullptr;
    });
}

// Calls the handler of `kind` on `c`; `data` has been checked to fit the kind.
void call(Component& c, EventKind kind, BaseEventData& data) {
    visitKind(kind, [&](auto fn) {
        using Traits = HandlerTraits<decltype(fn)>;
        if (auto* h = dynamic_cast<typename Traits::Handler*>(&c)) {
            (h->*fn)(static_cast<typename Traits::Data&>(data));
        }
    });
}

bool liveObject(const SceneObject* o) {
    return o && o->isAlive();
}

}  // namespace

bool componentHandles(const Component& c, EventKind kind) {
    if (!c.isAlive() || c.isDestroyed() || !c.isActiveAndEnabled()) return false;
    if (!implements(c, kind)) return false;
    // The filter is asked last, so it can only narrow what the component implements, never add a
    // kind.
    if (auto* filter = dynamic_cast<const KindFilter*>(&c)) return filter->handlesKind(kind);
    return true;
}

bool canHandle(const SceneObject* object, EventKind kind) {
    if (!liveObject(object)) return false;
    for (const auto& c : object->components()) {
        if (componentHandles(*c, kind)) return true;
    }
    return false;
}

bool execute(SceneObject* target, BaseEventData& data, EventKind kind) {
    // Checked before the target, so a wrong record throws even when the target is null. The
    // unchecked static_cast in call() relies on this.
    if (isPointerKind(kind) && !dynamic_cast<PointerEventData*>(&data)) {
        throw std::invalid_argument(std::string("the ") + std::string(toString(kind)) +
                                    " event needs a pointer event record");
    }
    if (!liveObject(target)) return false;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components()) {
        if (componentHandles(*c, kind)) handlers.emplace_back(c.get());
    }
    bool ran = false;
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        // Skip what an earlier handler destroyed or switched off.
        if (!c || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        // Set before the call, so a handler that throws still counts as having run.
        ran = true;
        try {
            call(*c, kind, data);
        } catch (...) {
            c->engine().reportException(c, std::string(toString(kind)) + " handler",
                                        std::current_exception());
        }
    }
    return ran;
}

SceneObject* handlerFor(SceneObject* start, EventKind kind) {
    if (!liveObject(start)) return nullptr;
    for (Transform* t = &start->transform(); t; t = t->parent()) {
        // An object whose only handler is disabled is passed over and the search goes on to its
        // parent.
        if (canHandle(&t->gameObject(), kind)) return &t->gameObject();
    }
    return nullptr;
}

SceneObject* executeHierarchy(SceneObject* start, BaseEventData& data, EventKind kind) {
    SceneObject* target = handlerFor(start, kind);
    if (!target) return nullptr;
    // The event stops at this object: its ancestors are not tried, even when the handler throws.
    execute(target, data, kind);
    // A handler may have destroyed its own object.
    return target->isAlive() ? target : nullptr;
}

}  // namespace hw::ui
