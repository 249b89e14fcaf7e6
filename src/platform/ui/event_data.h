#pragma once
// Event records of the pointer-event system.
//
// BaseEventData: what every event carries (the event system, the used flag).
// PointerEventData: the record of one pointer, kept by an input module from frame to frame
// (position, hits, press and drag state). Handlers receive it by reference and may read it
// or mark it used; only input modules change the press state.
//
// Object fields are weak refs: a target destroyed while a press is pending reads null and is
// simply skipped by the dispatch. Main thread only.

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/ui/raycast_result.h"

#include <vector>

namespace hw {
class Camera;
class SceneObject;
}  // namespace hw

namespace hw::ui {

class EventSystem;

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem = nullptr);
    virtual ~BaseEventData() = default;

    EventSystem* eventSystem() const { return eventSystem_.get(); }
    // The event system's selected object, or null.
    SceneObject* selectedObject() const;

    bool used() const { return used_; }
    void use() { used_ = true; }
    // Clears the used flag; input modules call it before each reuse of a record.
    virtual void reset() { used_ = false; }

private:
    Ref<EventSystem> eventSystem_;
    bool used_ = false;
};

enum class InputButton { Left, Right, Middle };

class PointerEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    // Mouse: kMouseLeftId; touches: the finger id; the gaze pointer: kMouseLeftId.
    static constexpr int kMouseLeftId = -1;
    int pointerId = kMouseLeftId;
    InputButton button = InputButton::Left;

    Vec2 position{0};       // screen pixels, origin bottom left
    Vec2 delta{0};          // change since the last step (the module's own units)
    Vec2 pressPosition{0};  // position at the press
    Vec2 scrollDelta{0};

    RaycastResult currentHit;  // the hit chosen for this step
    RaycastResult pressHit;    // copy of currentHit taken at the press

    // The object the pointer is over; maintained by BaseInputModule's exit/enter handling
    // together with `hovered` (the enter target and the parents that were entered with it).
    Ref<SceneObject> enterTarget;
    std::vector<Ref<SceneObject>> hovered;

    Ref<SceneObject> rawPressTarget;  // the hit object at the press, handler or not
    Ref<SceneObject> dragTarget;      // receives the drag events of this press
    Ref<SceneObject> clickTarget;     // the click handler found at the press

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    double clickTime = 0;  // unscaled seconds of the last press
    int clickCount = 0;

    // The object that took the pointer-down. Setting it remembers the previous one.
    SceneObject* pressTarget() const { return pressTarget_.get(); }
    SceneObject* lastPressTarget() const { return lastPressTarget_.get(); }
    void setPressTarget(SceneObject* target);

    // Camera of the raycaster that produced currentHit / pressHit; null when none.
    Camera* eventCamera() const { return currentHit.eventCamera(); }
    Camera* pressEventCamera() const { return pressHit.eventCamera(); }

    bool isPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    bool isScrolling() const { return scrollDelta.x != 0 || scrollDelta.y != 0; }

private:
    Ref<SceneObject> pressTarget_;
    Ref<SceneObject> lastPressTarget_;
};

}  // namespace hw::ui
