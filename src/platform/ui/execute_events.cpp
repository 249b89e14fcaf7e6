#include "platform/ui/execute_events.h"

#include "platform/engine/engine.h"
#include "platform/ui/event_handlers.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace hw::ui {
namespace {

// Calls the handler of `kind` on `c`; false when `c` does not implement it.
bool call(Component& c, EventKind kind, BaseEventData& data) {
    auto* p = static_cast<PointerEventData*>(&data);  // checked by execute for pointer kinds
    switch (kind) {
        case EventKind::PointerEnter:
            if (auto* h = dynamic_cast<PointerEnterHandler*>(&c)) return h->handlePointerEnter(*p), true;
            return false;
        case EventKind::PointerExit:
            if (auto* h = dynamic_cast<PointerExitHandler*>(&c)) return h->handlePointerExit(*p), true;
            return false;
        case EventKind::PointerDown:
            if (auto* h = dynamic_cast<PointerDownHandler*>(&c)) return h->handlePointerDown(*p), true;
            return false;
        case EventKind::PointerUp:
            if (auto* h = dynamic_cast<PointerUpHandler*>(&c)) return h->handlePointerUp(*p), true;
            return false;
        case EventKind::PointerClick:
            if (auto* h = dynamic_cast<PointerClickHandler*>(&c)) return h->handlePointerClick(*p), true;
            return false;
        case EventKind::InitializePotentialDrag:
            if (auto* h = dynamic_cast<InitializePotentialDragHandler*>(&c)) {
                return h->handleInitializePotentialDrag(*p), true;
            }
            return false;
        case EventKind::BeginDrag:
            if (auto* h = dynamic_cast<BeginDragHandler*>(&c)) return h->handleBeginDrag(*p), true;
            return false;
        case EventKind::Drag:
            if (auto* h = dynamic_cast<DragHandler*>(&c)) return h->handleDrag(*p), true;
            return false;
        case EventKind::EndDrag:
            if (auto* h = dynamic_cast<EndDragHandler*>(&c)) return h->handleEndDrag(*p), true;
            return false;
        case EventKind::Drop:
            if (auto* h = dynamic_cast<DropHandler*>(&c)) return h->handleDrop(*p), true;
            return false;
        case EventKind::Scroll:
            if (auto* h = dynamic_cast<ScrollHandler*>(&c)) return h->handleScroll(*p), true;
            return false;
        case EventKind::Select:
            if (auto* h = dynamic_cast<SelectHandler*>(&c)) return h->handleSelect(data), true;
            return false;
        case EventKind::Deselect:
            if (auto* h = dynamic_cast<DeselectHandler*>(&c)) return h->handleDeselect(data), true;
            return false;
        case EventKind::UpdateSelected:
            if (auto* h = dynamic_cast<UpdateSelectedHandler*>(&c)) {
                return h->handleUpdateSelected(data), true;
            }
            return false;
    }
    return false;
}

bool implements(const Component& c, EventKind kind) {
    const Component* p = &c;
    switch (kind) {
        case EventKind::PointerEnter: return dynamic_cast<const PointerEnterHandler*>(p);
        case EventKind::PointerExit: return dynamic_cast<const PointerExitHandler*>(p);
        case EventKind::PointerDown: return dynamic_cast<const PointerDownHandler*>(p);
        case EventKind::PointerUp: return dynamic_cast<const PointerUpHandler*>(p);
        case EventKind::PointerClick: return dynamic_cast<const PointerClickHandler*>(p);
        case EventKind::InitializePotentialDrag:
            return dynamic_cast<const InitializePotentialDragHandler*>(p);
        case EventKind::BeginDrag: return dynamic_cast<const BeginDragHandler*>(p);
        case EventKind::Drag: return dynamic_cast<const DragHandler*>(p);
        case EventKind::EndDrag: return dynamic_cast<const EndDragHandler*>(p);
        case EventKind::Drop: return dynamic_cast<const DropHandler*>(p);
        case EventKind::Scroll: return dynamic_cast<const ScrollHandler*>(p);
        case EventKind::Select: return dynamic_cast<const SelectHandler*>(p);
        case EventKind::Deselect: return dynamic_cast<const DeselectHandler*>(p);
        case EventKind::UpdateSelected: return dynamic_cast<const UpdateSelectedHandler*>(p);
    }
    return false;
}

bool liveObject(const SceneObject* o) { return o && o->isAlive(); }

}  // namespace

bool componentHandles(const Component& c, EventKind kind) {
    if (!c.isAlive() || c.isDestroyed() || !c.isActiveAndEnabled()) return false;
    if (!implements(c, kind)) return false;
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
        if (canHandle(&t->gameObject(), kind)) return &t->gameObject();
    }
    return nullptr;
}

SceneObject* executeHierarchy(SceneObject* start, BaseEventData& data, EventKind kind) {
    SceneObject* target = handlerFor(start, kind);
    if (!target) return nullptr;
    execute(target, data, kind);
    // A handler may have destroyed its own object.
    return target->isAlive() ? target : nullptr;
}

}  // namespace hw::ui
