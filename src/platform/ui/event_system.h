#pragma once
// EventSystem: the pointer-event system of a scene. It owns nothing but its state: the
// selected object, the input modules found on its own object, and the active one of them.
//
// Each frame (frame step 5, through UiService) the current event system
//   1. lets every input module update itself (updateModule),
//   2. switches to the first module that is supported and wants to be active (deactivating
//      the previous one, activating the new one), or keeps the active one,
//   3. runs the active module's process() once.
// Modules are Behaviours on the event system's object; enabling or disabling one updates the
// list. The current system is the first enabled one (UiService); setCurrent() changes it.
//
// Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/event_data.h"
#include "platform/ui/raycast_result.h"

#include <optional>
#include <vector>

namespace hw::ui {

class BaseInputModule;

class EventSystem : public Behaviour {
public:
    // The current event system of the current engine, or null.
    static EventSystem* current();
    void setCurrent();

    // Scene fields.
    Ref<SceneObject> firstSelectedGameObject;  // selected when the system starts
    int pixelDragThreshold = 10;               // pixels a press must move before a drag

    // --- selection ---
    SceneObject* selected() const { return selected_.get(); }
    // Sends deselect to the previous selection, then select to `object` (null clears the
    // selection). Nothing happens when `object` is already selected, or while a select or
    // deselect handler of this very change is running (a nested call is ignored and logged).
    void setSelected(SceneObject* object, BaseEventData& data);
    void setSelected(SceneObject* object);
    bool alreadySelecting() const { return selecting_; }

    // --- raycasts ---
    // Every registered raycaster's hits for the record's position, into `out` (cleared
    // first), best first (see compareHits).
    void raycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& out) const;
    // Strict ordering of hits: different cameras by depth (higher first); then raycaster
    // priorities; then, between canvases, sorting order (higher first); then graphics of one
    // canvas by draw order (drawn last first); then distance (nearest first); then the
    // raycaster's own order.
    static bool compareHits(const RaycastResult& a, const RaycastResult& b);

    // --- input modules ---
    BaseInputModule* currentInputModule() const { return currentModule_.get(); }
    // Re-reads the enabled input modules on this object (modules call it when enabled or
    // disabled).
    void updateModules();
    // Whether the pointer with this id is over an object that the raycast found; asks the
    // active input module (false when there is none).
    bool isPointerOverGameObject(int pointerId = PointerEventData::kMouseLeftId) const;
    // The active input module's view pointer (BaseInputModule::viewPointer), or nullopt.
    std::optional<Vec2> viewPointer() const;
    // The press now held gives no click, drag or drop (BaseInputModule::abandonPress).
    void abandonPress();
    // The object under the press now held (BaseInputModule::pressedObject), or null.
    SceneObject* pressedObject() const;

    // One frame of the system (steps 1-3 above); UiService calls it for the current system.
    void tick();

    void onEnable() override;
    void onDisable() override;
    void start() override;

private:
    void changeModule(BaseInputModule* module);

    Ref<SceneObject> selected_;
    std::vector<Ref<BaseInputModule>> modules_;
    Ref<BaseInputModule> currentModule_;
    bool selecting_ = false;
};

}  // namespace hw::ui
