/*
 * Groundwork shared by input modules: it picks hits, walks parent chains and keeps a pointer
 * record's enterTarget and hovered list in step with the exit and enter events it sends. Enabling
 * or disabling a module makes the event system on the same object update its modules.
 */
#include "platform/ui/base_input_module.h"

#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/graphic_raycaster.h"

#include <algorithm>

namespace hw::ui {

EventSystem* BaseInputModule::eventSystem() const {
    return gameObject().getComponent<EventSystem>();
}

RaycastResult BaseInputModule::findFirstRaycast(const std::vector<RaycastResult>& hits) {
    for (const RaycastResult& hit : hits) {
        if (hit.object) return hit;
    }
    return {};
}

SceneObject* BaseInputModule::findCommonRoot(SceneObject* a, SceneObject* b) {
    if (!a || !b || !a->isAlive() || !b->isAlive()) return nullptr;
    // The whole chain of b is searched for each step up from a, so the first match is the nearest.
    // For Panel/Row/Icon and Panel/Label, Icon and Row match nothing and Panel is returned.
    for (Transform* ta = &a->transform(); ta; ta = ta->parent()) {
        for (Transform* tb = &b->transform(); tb; tb = tb->parent()) {
            if (ta == tb) return &ta->gameObject();
        }
    }
    return nullptr;
}

namespace {
// `object` and its parents up to (not including) `stop`, child first.
std::vector<Ref<SceneObject>> chainBelow(SceneObject* object, SceneObject* stop) {
    std::vector<Ref<SceneObject>> chain;
    if (!object || !object->isAlive()) return chain;
    for (Transform* t = &object->transform(); t; t = t->parent()) {
        // With a null stop the chain runs up to the topmost parent.
        if (stop && &t->gameObject() == stop) break;
        chain.emplace_back(&t->gameObject());
    }
    return chain;
}

int depthOf(const SceneObject* object) {
    int depth = 0;
    if (!object) return depth;
    for (const Transform* t = object->transform().parent(); t; t = t->parent()) ++depth;
    return depth;
}

void removeHovered(std::vector<Ref<SceneObject>>& hovered, const Ref<SceneObject>& object) {
    hovered.erase(std::remove(hovered.begin(), hovered.end(), object), hovered.end());
}
}  // namespace

bool BaseInputModule::restsOnInteractive(const PointerEventData& pointer) {
    SceneObject* target = pointer.enterTarget.get();
    if (!target) return false;
    // A hit from a GraphicRaycaster counts even without a handler; other hits need one for the
    // kinds below.
    if (dynamic_cast<const GraphicRaycaster*>(pointer.currentHit.module.get())) return true;
    for (EventKind kind :
         {EventKind::PointerDown, EventKind::PointerClick, EventKind::InitializePotentialDrag,
          EventKind::BeginDrag, EventKind::Scroll}) {
        if (handlerFor(target, kind)) return true;
    }
    return false;
}

void BaseInputModule::handlePointerExitAndEnter(PointerEventData& pointer,
                                                SceneObject* newEnterTarget) {
    if (newEnterTarget && !newEnterTarget->isAlive()) newEnterTarget = nullptr;
    // No new target, or the old one is gone: exit everything that is still hovered.
    if (!newEnterTarget || !pointer.enterTarget) {
        // Taken into a local list, so handlers that reach the record cannot disturb the loop
        // below.
        std::vector<Ref<SceneObject>> hovered = std::move(pointer.hovered);
        pointer.hovered.clear();
        // Children before their parents.
        std::stable_sort(hovered.begin(), hovered.end(), [](const auto& a, const auto& b) {
            return depthOf(a.get()) > depthOf(b.get());
        });
        for (const auto& h : hovered) execute(h.get(), pointer, EventKind::PointerExit);
        if (!newEnterTarget) {
            pointer.enterTarget = nullptr;
            return;
        }
    }
    if (pointer.enterTarget == newEnterTarget) return;

    SceneObject* oldTarget = pointer.enterTarget.get();
    // Null when there is no old target, and then the new target's full chain is entered. Moving
    // from Panel/Row/Icon to Panel/Label exits Icon and Row, enters Label and leaves Panel alone.
    SceneObject* commonRoot = findCommonRoot(oldTarget, newEnterTarget);
    // Both chains are taken before any handler runs: handlers may reparent or destroy.
    const std::vector<Ref<SceneObject>> left = chainBelow(oldTarget, commonRoot);
    const std::vector<Ref<SceneObject>> entered = chainBelow(newEnterTarget, commonRoot);
    for (const auto& o : left) {
        // Removed first, so the record no longer lists the object while its exit handler runs.
        removeHovered(pointer.hovered, o);
        execute(o.get(), pointer, EventKind::PointerExit);
    }
    // Set between the two loops: exit handlers still find the old target in the record, enter
    // handlers the new one.
    pointer.enterTarget = newEnterTarget;
    for (const auto& o : entered) {
        // An earlier handler may have destroyed this object; it must not be added to the hovered
        // list.
        if (!o) continue;
        pointer.hovered.push_back(o);
        execute(o.get(), pointer, EventKind::PointerEnter);
    }
}

BaseEventData& BaseInputModule::baseEventData() {
    // The flag forces the first binding; afterwards the record is rebuilt only if the event system
    // on this object has changed.
    if (!baseEventDataBound_ || baseEventData_.eventSystem() != eventSystem()) {
        baseEventData_ = BaseEventData(eventSystem());
        baseEventDataBound_ = true;
    }
    // Callers share this one record, so its contents last only until the next call.
    baseEventData_.reset();
    return baseEventData_;
}

void BaseInputModule::onEnable() {
    if (EventSystem* system = eventSystem()) system->updateModules();
}

void BaseInputModule::onDisable() {
    if (EventSystem* system = eventSystem()) system->updateModules();
}

}  // namespace hw::ui
