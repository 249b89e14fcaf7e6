/*
 * Runs the pointer-event system of a scene: it keeps the selection, ranks raycast hits and drives
 * one active input module. Enabling registers the system with UiService and collects the modules
 * on its own object; each tick then updates them, picks the active one and lets it process.
 * Modules are held as weak references and their calls in a tick or a module switch are guarded, so
 * an exception from one is reported and the frame goes on.
 */
#include "platform/ui/event_system.h"

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/ui/base_input_module.h"
#include "platform/ui/base_raycaster.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/register_module.h"
#include "platform/ui/ui_service.h"

#include <algorithm>
#include "platform/io/reflection.h"

namespace hw::ui {

void registerEventSystem(io::Registry& registry) {
    io::registerComponent<EventSystem>(registry, "EventSystem")
        .field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject)
        .field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

EventSystem* EventSystem::current() {
    UiService* service = UiService::find();
    return service ? service->currentEventSystem() : nullptr;
}

void EventSystem::setCurrent() {
    UiService::of(engine()).makeCurrent(*this);
}

// The selection changes between the two events: a deselect handler still reads the old object from
// selected(), a select handler already reads the new one. The selecting_ flag spans both, so a
// handler that selects something else gets the warning and changes nothing.
void EventSystem::setSelected(SceneObject* object, BaseEventData& data) {
    if (selecting_) {
        engine().log().warning("Attempting to select " +
                               (object ? "'" + object->name() + "'" : std::string("nothing")) +
                               " while already selecting an object.");
        return;
    }
    if (selected_ == object) return;
    selecting_ = true;
    SceneObject* previous = selected_.get();
    execute(previous, data, EventKind::Deselect);
    selected_ = object;
    execute(object, data, EventKind::Select);
    selecting_ = false;
}

void EventSystem::setSelected(SceneObject* object) {
    BaseEventData data(this);
    setSelected(object, data);
}

void EventSystem::raycastAll(const PointerEventData& pointer,
                             std::vector<RaycastResult>& out) const {
    out.clear();
    UiService* service = engine().findService<UiService>();
    if (!service) return;
    // A local copy, so a change to the service's list during a raycast does not disturb this loop.
    const std::vector<BaseRaycaster*> raycasters = service->raycasters();
    for (BaseRaycaster* r : raycasters) {
        if (!r->isActiveAndEnabled()) continue;
        const std::size_t first = out.size();
        r->raycast(pointer, out);
        // Numbering restarts for each raycaster: three hits from the first and two from the second
        // get 0, 1, 2, 0, 1. The index therefore ranks hits within one raycaster, and equal hits
        // of two raycasters keep the raycaster order through the stable sort.
        for (std::size_t i = first; i < out.size(); ++i) {
            out[i].index = static_cast<int>(i - first);
        }
    }
    std::stable_sort(out.begin(), out.end(), compareHits);
}

bool EventSystem::compareHits(const RaycastResult& a, const RaycastResult& b) {
    const BaseRaycaster* ra = a.module.get();
    const BaseRaycaster* rb = b.module.get();
    const Canvas* canvasA = ra ? ra->rootCanvas() : nullptr;
    const Canvas* canvasB = rb ? rb->rootCanvas() : nullptr;
    // Camera depth and raycaster priorities are the same for two hits of one raycaster, so those
    // go straight to the canvas and distance tests.
    if (ra != rb && ra && rb) {
        const Camera* ca = ra->eventCamera();
        const Camera* cb = rb->eventCamera();
        // Decides only when both raycasters have a camera and the depths differ; a hit seen by a
        // camera of depth 2 then comes before one of depth 1, whatever their distances.
        if (ca && cb && ca != cb && ca->depth != cb->depth) return ca->depth > cb->depth;
        if (ra->sortOrderPriority() != rb->sortOrderPriority()) {
            return ra->sortOrderPriority() > rb->sortOrderPriority();
        }
        if (ra->renderOrderPriority() != rb->renderOrderPriority()) {
            return ra->renderOrderPriority() > rb->renderOrderPriority();
        }
    }
    if (canvasA && canvasB) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        // Graphic depth is compared only within one root canvas; hits on different canvases with
        // equal sorting order fall through to distance.
        if (canvasA == canvasB && a.depth != b.depth) return a.depth > b.depth;
    }
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

void EventSystem::updateModules() {
    modules_.clear();
    for (BaseInputModule* m : gameObject().getComponents<BaseInputModule>()) {
        if (m->isActiveAndEnabled()) modules_.emplace_back(m);
    }
    BaseInputModule* current = currentModule_.get();
    // The active module was disabled or removed, so it is deactivated here; the next tick chooses
    // a successor.
    if (current && std::find(modules_.begin(), modules_.end(), Ref<BaseInputModule>(current)) ==
                       modules_.end()) {
        changeModule(nullptr);
    }
}

void EventSystem::changeModule(BaseInputModule* module) {
    BaseInputModule* previous = currentModule_.get();
    if (previous == module) return;
    // Set before the callbacks run, so a module that asks for the current one while being switched
    // sees the new state. A failing deactivateModule does not keep the new module from being
    // activated.
    currentModule_ = module;
    if (previous) {
        try {
            previous->deactivateModule();
        } catch (...) {
            engine().reportException(previous, "deactivateModule", std::current_exception());
        }
    }
    if (module) {
        try {
            module->activateModule();
        } catch (...) {
            engine().reportException(module, "activateModule", std::current_exception());
        }
    }
}

std::optional<Vec2> EventSystem::viewPointer() const {
    const BaseInputModule* module = currentInputModule();
    return module ? module->viewPointer() : std::nullopt;
}

void EventSystem::abandonPress() {
    if (BaseInputModule* module = currentModule_.get()) module->abandonPress();
}

SceneObject* EventSystem::pressedObject() const {
    const BaseInputModule* module = currentModule_.get();
    return module ? module->pressedObject() : nullptr;
}

bool EventSystem::isPointerOverGameObject(int pointerId) const {
    BaseInputModule* module = currentModule_.get();
    return module && module->isPointerOverGameObject(pointerId);
}

void EventSystem::tick() {
    // Iterates over a copy because a module enabled or disabled during its update causes
    // updateModules to rebuild modules_. Each reference is checked again before use, since an
    // earlier module may have destroyed or disabled a later one.
    const std::vector<Ref<BaseInputModule>> modules = modules_;
    for (const auto& ref : modules) {
        BaseInputModule* m = ref.get();
        if (!m || !m->isActiveAndEnabled()) continue;
        try {
            m->updateModule();
        } catch (...) {
            engine().reportException(m, "updateModule", std::current_exception());
        }
    }
    // The first module in list order that wants to be active wins, even over a later one that is
    // active now; if it is already the active one, changeModule returns at once.
    for (const auto& ref : modules) {
        BaseInputModule* m = ref.get();
        if (m && m->isActiveAndEnabled() && m->isModuleSupported() && m->shouldActivateModule()) {
            changeModule(m);
            break;
        }
    }
    // With no active module and none asking to be, the first supported one is taken, so that input
    // has a receiver.
    if (!currentModule_) {
        for (const auto& ref : modules) {
            BaseInputModule* m = ref.get();
            if (m && m->isActiveAndEnabled() && m->isModuleSupported()) {
                changeModule(m);
                break;
            }
        }
    }
    // A module activated in this frame processes in this frame too.
    if (BaseInputModule* m = currentModule_.get()) {
        try {
            m->process();
        } catch (...) {
            engine().reportException(m, "process", std::current_exception());
        }
    }
}

void EventSystem::onEnable() {
    UiService::of(engine()).add(*this);
    updateModules();
}

void EventSystem::onDisable() {
    // Deactivates the module while the system is still registered with the service.
    changeModule(nullptr);
    UiService::of(engine()).remove(*this);
}

void EventSystem::start() {
    if (SceneObject* first = firstSelectedGameObject.get()) setSelected(first);
}

}  // namespace hw::ui
