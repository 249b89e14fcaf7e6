/*
 * Turns the first touch or the mouse into pointer events for the scene, one process call at a
 * time. Each call picks the pointer, raycasts at its position and then handles press and release,
 * hover, drag and scrolling in that order. The record in pointer_ carries a press from call to
 * call, with its targets, start position and drag state. It is dropped when the finger lifts, when
 * another pointer id takes over or when the module is deactivated.
 */
#include "platform/ui/touch_input_module.h"

#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/ui/event_system.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/register_module.h"
#include "platform/ui/selection_keeper.h"

namespace hw::ui {

void registerTouchInputModule(io::Registry& registry) {
    io::registerComponent<TouchInputModule>(registry, "TouchInputModule");
}

void TouchInputModule::process() {
    EventSystem* system = eventSystem();
    if (!system) return;
    Input& input = engine().input();

    // Sent before a pointer is chosen, so the selected object gets it even with neither touch nor
    // mouse present.
    if (SceneObject* selected = system->selected()) {
        execute(selected, baseEventData(), EventKind::UpdateSelected);
    }

    // The pointer: the first touch, else the mouse.
    int id;
    Vec2 position;
    bool touchLifted = false;
    if (input.touchCount() > 0) {
        const Touch& touch = input.getTouch(0);
        id = touch.fingerId;
        position = touch.position;
        touchLifted = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    } else if (input.mousePresent()) {
        id = PointerEventData::kMouseLeftId;
        position = input.mousePosition();
    } else {
        return;
    }
    const bool pressed = input.getMouseButtonDown(0);
    const bool released = input.getMouseButtonUp(0) || touchLifted;

    if (pointer_ && pointer_->pointerId != id) {
        // Another pointer took over: the old one's press ends without a click.
        clearPointer();
    }
    if (!pointer_) {
        pointer_.emplace(system);
        pointer_->pointerId = id;
        pointer_->position = position;
    }
    PointerEventData& p = *pointer_;
    p.reset();
    // Computed before position is overwritten. The jump to a new press position does not count as
    // movement.
    p.delta = pressed ? Vec2(0) : position - p.position;
    p.position = position;
    p.button = InputButton::Left;
    p.scrollDelta = touchLifted || input.touchCount() > 0 ? Vec2(0) : input.mouseScrollDelta();

    system->raycastAll(p, raycastResultCache);
    p.currentHit = findFirstRaycast(raycastResultCache);
    raycastResultCache.clear();

    // Runs before processDrag: a release clears dragTarget, so no Drag follows the EndDrag.
    processPress(p, pressed, released);
    if (touchLifted) {
        // The finger is gone: nothing stays hovered.
        handlePointerExitAndEnter(p, nullptr);
        pointer_.reset();
        return;
    }
    handlePointerExitAndEnter(p, p.currentHit.gameObject());
    processDrag(p);
    if (p.isScrolling()) {
        executeHierarchy(p.currentHit.gameObject(), p, EventKind::Scroll);
    }
}

void TouchInputModule::processPress(PointerEventData& p, bool pressed, bool released) {
    EventSystem* system = eventSystem();
    SceneObject* over = p.currentHit.gameObject();
    const double now = engine().time().unscaledTime;

    if (pressed) {
        p.eligibleForClick = true;
        p.delta = Vec2(0);
        p.dragging = false;
        p.useDragThreshold = true;
        p.pressPosition = p.position;
        p.pressHit = p.currentHit;

        // A press outside the selected object clears the selection (not on a keyboard).
        if (system && !keepsSelection(over) &&
            handlerFor(over, EventKind::Select) != system->selected()) {
            system->setSelected(nullptr, p);
        }
        // A finger has no hover before it lands, so the hover is brought up to date ahead of
        // PointerDown.
        if (p.enterTarget != over) handlePointerExitAndEnter(p, over);

        // Looked up before PointerDown is sent, since that handler may change which objects take
        // clicks.
        SceneObject* clickHandler = handlerFor(over, EventKind::PointerClick);
        SceneObject* pressTarget = executeHierarchy(over, p, EventKind::PointerDown);
        if (!pressTarget) pressTarget = clickHandler;
        // clickTime still holds the previous press here. A second press on the same target within
        // the limit gives 2, a third 3; a late press or another target starts again at 1.
        if (pressTarget && pressTarget == p.lastPressTarget() &&
            now - p.clickTime < kDoubleClickTime) {
            ++p.clickCount;
        } else {
            p.clickCount = 1;
        }
        p.setPressTarget(pressTarget);
        p.rawPressTarget = over;
        p.clickTarget = clickHandler;
        p.clickTime = now;

        p.dragTarget = handlerFor(over, EventKind::Drag);
        if (SceneObject* drag = p.dragTarget.get()) {
            execute(drag, p, EventKind::InitializePotentialDrag);
        }
    }

    // Not an else branch: a press and release seen in the same call both run, and a very quick tap
    // still clicks.
    if (released) {
        execute(p.pressTarget(), p, EventKind::PointerUp);
        // Handlers are compared, not the objects hit, so pressing a button's background and
        // releasing over its label is still a click when both lead to the same handler.
        SceneObject* clickHandler = handlerFor(over, EventKind::PointerClick);
        // Judged now: a control under the press that was switched on while it was held (a
        // mode's button given back by this very press) takes the click.
        SceneObject* clickTarget = p.clickTarget.get();
        if (!clickTarget) clickTarget = handlerFor(p.rawPressTarget.get(), EventKind::PointerClick);
        if (p.eligibleForClick && clickTarget && clickTarget == clickHandler) {
            execute(clickTarget, p, EventKind::PointerClick);
        }
        const bool dragged = p.dragTarget && p.dragging;
        // Drop comes before EndDrag, and dragTarget stays set until both are sent, so the receiver
        // of the drop can still read what was dragged.
        if (dragged) executeHierarchy(over, p, EventKind::Drop);
        p.eligibleForClick = false;
        p.setPressTarget(nullptr);
        p.rawPressTarget = nullptr;
        p.clickTarget = nullptr;
        if (dragged) execute(p.dragTarget.get(), p, EventKind::EndDrag);
        p.dragging = false;
        p.dragTarget = nullptr;
    }
}

void TouchInputModule::processDrag(PointerEventData& p) {
    if (!p.isPointerMoving() || !p.dragTarget || !engine().input().getMouseButton(0)) return;
    if (!p.dragging) {
        const EventSystem* system = eventSystem();
        const float threshold = system ? static_cast<float>(system->pixelDragThreshold) : 0;
        const Vec2 moved = p.position - p.pressPosition;
        // Squared lengths are compared: with a threshold of 10, a move of (6, 7) gives 85 and
        // waits, while (6, 8) gives 100 and starts the drag.
        if (p.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
        execute(p.dragTarget.get(), p, EventKind::BeginDrag);
        p.dragging = true;
    }
    // A drag takes the press away from a press target that is not the drag target.
    if (p.pressTarget() != p.dragTarget.get()) {
        execute(p.pressTarget(), p, EventKind::PointerUp);
        // The later release then makes no click. When the press target is also the drag target
        // this block is skipped, and the click stays possible.
        p.eligibleForClick = false;
        p.setPressTarget(nullptr);
        p.rawPressTarget = nullptr;
    }
    execute(p.dragTarget.get(), p, EventKind::Drag);
}

// Ends the press without click or drop but keeps the pointer record and its hover. The real
// release that follows finds no targets and no click to give.
void TouchInputModule::abandonPress() {
    if (!pointer_) return;
    PointerEventData& p = *pointer_;
    execute(p.pressTarget(), p, EventKind::PointerUp);
    if (p.dragging) execute(p.dragTarget.get(), p, EventKind::EndDrag);
    p.eligibleForClick = false;
    p.setPressTarget(nullptr);
    p.rawPressTarget = nullptr;
    p.clickTarget = nullptr;
    p.dragging = false;
    p.dragTarget = nullptr;
}

// The object that was hit, not the parent that handled the press. It is null after the release,
// and once a drag has taken the press from another target.
SceneObject* TouchInputModule::pressedObject() const {
    return pointer_ ? pointer_->rawPressTarget.get() : nullptr;
}

// Only one pointer is tracked, so the id of a second finger gives false.
bool TouchInputModule::isPointerOverGameObject(int pointerId) const {
    return pointer_ && pointer_->pointerId == pointerId && restsOnInteractive(*pointer_);
}

void TouchInputModule::clearPointer() {
    if (!pointer_) return;
    PointerEventData& p = *pointer_;
    // A pending press is released where it is, without click or drop.
    execute(p.pressTarget(), p, EventKind::PointerUp);
    // EndDrag goes out only if BeginDrag did; a press that never passed the threshold ends with
    // PointerUp alone.
    if (p.dragging) execute(p.dragTarget.get(), p, EventKind::EndDrag);
    handlePointerExitAndEnter(p, nullptr);
    pointer_.reset();
}

void TouchInputModule::deactivateModule() {
    // Press, drag and hover end before the selection is cleared, while the pointer record they
    // need still exists.
    clearPointer();
    if (EventSystem* system = eventSystem()) system->setSelected(nullptr, baseEventData());
}

}  // namespace hw::ui
