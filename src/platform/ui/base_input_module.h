#pragma once
// BaseInputModule: turns device input into pointer events. Input modules are Behaviours on
// the event system's object; the event system activates one of them and runs its process()
// once per frame (event_system.h).
//
// The base supplies what every module needs: its event system, a reusable raycast result
// list, a plain event record, the first valid hit of a list, and the exit/enter handling of a
// pointer record. Main thread only.

#include "platform/engine/component.h"
#include "platform/ui/event_data.h"
#include "platform/ui/raycast_result.h"

#include <optional>
#include <vector>

namespace hw::ui {

class EventSystem;

class BaseInputModule : public Behaviour {
public:
    // The event system on this object, or null.
    EventSystem* eventSystem() const;

    // --- called by the event system ---
    // Every frame, before the active module is chosen.
    virtual void updateModule() {}
    virtual bool isModuleSupported() const { return true; }
    // Whether this module wants to be the active one (default: while active and enabled).
    virtual bool shouldActivateModule() const { return isActiveAndEnabled(); }
    virtual void activateModule() {}
    virtual void deactivateModule() {}
    // Once per frame while this is the active module.
    virtual void process() = 0;
    // Whether the pointer with this id rests on something that takes pointer input: a UI
    // graphic, or an object (or a parent) handling presses, clicks, drags or scrolls, such as a
    // control or a web page. A bare collider (a detected AR plane, a wall) does not count, so a
    // tap on it is the scene's to use.
    virtual bool isPointerOverGameObject(int pointerId) const { return false; }
    // The screen point (pixels) this module points with when that is not the device's pointer
    // (a gaze module points with the centre of the view, whatever the mouse or a finger does);
    // nullopt when the mouse or touch position is the pointer.
    virtual std::optional<Vec2> viewPointer() const { return std::nullopt; }
    // The record of the pointer a view-pointing module points with (what it rests on, the
    // press it holds), or null.
    virtual const PointerEventData* viewPointerRecord() const { return nullptr; }
    // How far a dwell click on what the pointer rests on has come, 0 to 1 (0: none running);
    // written by whatever runs the dwell, shown by the pointer's reticle.
    float dwellProgress = 0;
    // The press now held is taken by the caller (a tap that ends a mode): it ends without a
    // click, drag or drop, its press target gets pointer-up now. Later presses are untouched.
    virtual void abandonPress() {}
    // The object under the press now held (before any handler took it), or null.
    virtual SceneObject* pressedObject() const { return nullptr; }

    // --- helpers for modules ---
    // The first entry of `hits` that has an object, or an empty hit.
    static RaycastResult findFirstRaycast(const std::vector<RaycastResult>& hits);
    // The nearest object that is `a` or a parent of it and also `b` or a parent of `b`.
    static SceneObject* findCommonRoot(SceneObject* a, SceneObject* b);
    // What isPointerOverGameObject answers for this pointer record.
    static bool restsOnInteractive(const PointerEventData& pointer);

    // Sends pointer-exit to the objects the pointer left and pointer-enter to those it
    // entered, each object on its own, walking up the parent chains to the common parent of
    // the old and the new enter target (which stays entered and gets nothing). Updates
    // pointer.enterTarget and pointer.hovered. With no new target every hovered object gets
    // pointer-exit.
    void handlePointerExitAndEnter(PointerEventData& pointer, SceneObject* newEnterTarget);

    // A plain record of this module's event system, reset before it is handed out.
    BaseEventData& baseEventData();

    void onEnable() override;
    void onDisable() override;

protected:
    // Reused by modules for each raycast (cleared by raycastAll).
    std::vector<RaycastResult> raycastResultCache;

private:
    BaseEventData baseEventData_;
    bool baseEventDataBound_ = false;
};

}  // namespace hw::ui
