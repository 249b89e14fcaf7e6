/*
 * Drives the UI event system from the head's direction, with the middle of the view as the pointer
 * and the primary mouse button as the trigger. Each process() step casts a ray, filters the hit by
 * distance, updates hover and selection, informs the reticle, and then handles the button as drag,
 * press or release. These stages share one record, pointerData_, which carries the hit and the
 * press state between steps. Event handlers can replace or drop that record, so the stages that
 * send events hold their own shared pointer to it.
 */
#include "gaze/nvr_gaze_input_module.h"

#include "gaze/nvr_gaze_pointer.h"
#include "gaze/nvr_interactive_object.h"
#include "gaze/nvr_interactive_ui.h"
#include "gaze/register_module.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/layers.h"
#include "platform/io/reflection.h"
#include "platform/ui/event_system.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selection_keeper.h"

#include <cmath>

namespace hw::gaze {

namespace {
using M = NvrGazeInputModule;
}  // namespace

void registerNvrGazeInputModule(io::Registry& registry) {
    io::registerComponent<M>(registry, "NvrGazeInputModule")
        .field("interactiveObjectWithinDistance", &M::interactiveObjectWithinDistance);
}

using ui::EventKind;

void NvrGazeInputModule::start() {
    SetCenterOfScreen();
}

// The third component marks whether the size comes from the eye texture (1) or the screen (0), so
// a switch of mode is noticed even when both sizes are equal.
glm::ivec3 NvrGazeInputModule::centreSource() const {
    const Screen& screen = engine().screen();
    if (screen.xr.enabled) return {screen.xr.eyeTextureWidth, screen.xr.eyeTextureHeight, 1};
    return {screen.width(), screen.height(), 0};
}

void NvrGazeInputModule::SetCenterOfScreen() {
    centreSource_ = centreSource();
    // Eye textures keep the half pixel while the screen rounds down: a width of 1441 gives 720.5
    // in the first case and 720 in the second.
    if (centreSource_.z) {
        centerOfScreen_ = Vec2(float(centreSource_.x) * 0.5f, float(centreSource_.y) * 0.5f);
    } else {
        centerOfScreen_ = Vec2(float(centreSource_.x / 2), float(centreSource_.y / 2));
    }
}

// Returns the heading and the elevation in radians. atan alone covers only half a circle, so pi is
// added for negative x, and a zero x is nudged to avoid dividing by zero. Straight ahead, (0, 0,
// 1), gives about (1.571, 0); (-1, 0, 0) gives about (3.142, 0).
Vec2 NvrGazeInputModule::NormalizedCartesianToSpherical(Vec3 cartCoords) {
    cartCoords = math::normalize(cartCoords);
    if (cartCoords.x == 0) cartCoords.x = math::kEpsilon;
    float polar = std::atan(cartCoords.z / cartCoords.x);
    if (cartCoords.x < 0) polar += math::kPi;
    return {polar, std::asin(cartCoords.y)};
}

void NvrGazeInputModule::process() {
    const Camera* head = Camera::main();
    if (!head) return;  // no head direction without a main camera: nothing happens at all
    // Catches window resizes and XR being switched on or off without needing a notification.
    if (centreSource() != centreSource_) SetCenterOfScreen();

    // Must be read before the cast, which overwrites the current hit. It is held as a Ref because
    // handlers run before UpdateReticle() uses it.
    const Ref<SceneObject> previous(GetCurrentObject());
    CastRayFromGaze(*head);
    // The record of this step; handlers may replace or drop pointerData_ meanwhile.
    const std::shared_ptr<ui::PointerEventData> keep = pointerData_;

    // Cleared on every step because passesDistanceFilter() only ever sets it to true; other
    // components read it to learn whether an interactive object is in reach.
    interactiveObjectWithinDistance = false;
    SceneObject* hit = pointerData_->currentHit.gameObject();
    // Looking at nothing takes this branch too, so that the object hovered before gets its exit
    // event.
    if (!hit || passesDistanceFilter(*hit, *head)) {
        UpdateCurrentObject();
    } else {
        // Out of reach: everything hovered is left and the press or drag is forgotten.
        handlePointerExitAndEnter(*pointerData_, nullptr);
        // The fresh record has no hit, so UpdateReticle() sees the gaze leaving the previous
        // object.
        pointerData_ = std::make_shared<ui::PointerEventData>(eventSystem());
    }

    UpdateReticle(previous.get());

    if (!pointerData_) return;  // a handler deactivated the module
    const Input& input = engine().input();
    const bool held = input.getMouseButton(0);
    const bool pressed = input.getMouseButtonDown(0);
    // The order of these tests matters. A button held from an earlier step is a drag, even during
    // the hold-off. A release within the hold-off is delayed, not lost, because eligibleForClick
    // stays set: if clickTime were 0.1, a press at 10.00 let go at 10.05 would be completed on the
    // first step from 10.10 on.
    if (held && !pressed) {
        HandleDrag();
    } else if (engine().time().unscaledTime - pointerData_->clickTime < clickTime) {
        // Hold-off after a press: no new press and no release yet.
    } else if (!pointerData_->eligibleForClick && pressed) {
        HandleTrigger();
    } else if (!held) {
        HandlePendingClick();
    }
}

// NvrInteractiveObject is checked first, whatever the layer. On the UI layer an object without
// NvrInteractiveUI is refused outright, while plain scene objects pass but leave
// interactiveObjectWithinDistance false. A distance equal to the limit still passes: with a limit
// of 5, 5.0 is accepted and 5.1 is not.
bool NvrGazeInputModule::passesDistanceFilter(SceneObject& hit, const Camera& head) {
    const float distance = glm::distance(hit.transform().position(), head.transform().position());
    if (const auto* object = hit.getComponent<NvrInteractiveObject>()) {
        if (distance > object->distance || !object->interactionEnabled) return false;
        interactiveObjectWithinDistance = true;
        return true;
    }
    if (hit.layer() == Layers::kUI) {
        const auto* element = hit.getComponent<NvrInteractiveUI>();
        if (!element || distance > element->distance) return false;
        interactiveObjectWithinDistance = true;
        return true;
    }
    return true;
}

void NvrGazeInputModule::CastRayFromGaze(const Camera& head) {
    // A broken camera rotation (not finite) must not read as a head movement.
    const Vec3 forward = head.transform().rotation() * Vec3(0, 0, 1);
    const Vec2 pose =
        math::isFinite(forward) ? NormalizedCartesianToSpherical(forward) : lastHeadPose_;
    if (!pointerData_) {
        pointerData_ = std::make_shared<ui::PointerEventData>(eventSystem());
        // On a new record the last pose is set to the current one, so the first delta is zero and
        // not a jump from an old direction.
        lastHeadPose_ = pose;
    }
    ui::PointerEventData& p = *pointerData_;
    p.reset();
    p.position = centerOfScreen_;
    if (const ui::EventSystem* system = eventSystem()) {
        system->raycastAll(p, raycastResultCache);
    } else {
        raycastResultCache.clear();
    }
    p.currentHit = findFirstRaycast(raycastResultCache);
    const SceneObject* first = p.currentHit.gameObject();
    // A hit with this name gives way to the second result in the list, but is kept when it is the
    // only one.
    if (first && first->name() == kSkippedHitName && raycastResultCache.size() >= 2) {
        p.currentHit = raycastResultCache[1];
    }
    raycastResultCache.clear();
    // The pointer position stays at the centre, so movement is expressed as the change of head
    // angles, in radians and not in pixels.
    p.delta = pose - lastHeadPose_;
    lastHeadPose_ = pose;
}

// Requires an event camera as well as a hit, so callers that get an object can also rely on that
// camera being there.
SceneObject* NvrGazeInputModule::GetCurrentObject() const {
    if (!pointerData_ || !pointerData_->eventCamera()) return nullptr;
    return pointerData_->currentHit.gameObject();
}

Vec3 NvrGazeInputModule::GetIntersectionPosition() const {
    const Camera* camera = pointerData_ ? pointerData_->eventCamera() : nullptr;
    if (!camera) return Vec3(0);
    const Transform& t = camera->transform();
    // The near plane is added to the hit distance to measure from the camera itself: a hit at 4
    // with a near plane of 0.1 gives a point 4.1 ahead.
    return t.position() + t.forward() * (pointerData_->currentHit.distance + camera->nearClipPlane);
}

// Gaze moves the hover but does not select anything; here the selection can only be kept or
// cleared.
void NvrGazeInputModule::UpdateCurrentObject() {
    ui::PointerEventData& p = *pointerData_;
    SceneObject* target = p.currentHit.gameObject();
    handlePointerExitAndEnter(p, target);
    ui::EventSystem* system = eventSystem();
    if (!system) return;
    // The hit object is asked for again because the exit and enter handlers have just run and may
    // have destroyed it.
    SceneObject* selectable = ui::handlerFor(p.currentHit.gameObject(), EventKind::Select);
    if (selectable == system->selected()) {
        ui::execute(system->selected(), baseEventData(), EventKind::UpdateSelected);
    } else if (!keepsSelection(*system, p.currentHit.gameObject())) {
        system->setSelected(nullptr, p);
    }
}

bool NvrGazeInputModule::keepsSelection(const ui::EventSystem& system, const SceneObject* gazed) {
    // The eyes must leave a text field for the keys they type with: a field being edited
    // keeps the selection until a press elsewhere or the end of the edit, and so does a gaze
    // on an on-screen keyboard (a selection keeper).
    if (ui::keepsSelection(gazed)) return true;
    const SceneObject* selected = system.selected();
    const auto* field = selected ? selected->getComponent<ui::InputField>() : nullptr;
    return field && field->isFocused();
}

void NvrGazeInputModule::UpdateReticle(SceneObject* previousGazedObject) {
    NvrGazePointer* pointer = gazePointer(engine());
    if (!pointer || !pointerData_) return;
    const ui::PointerEventData& p = *pointerData_;
    Camera* camera = p.eventCamera();
    SceneObject* current = GetCurrentObject();
    const Vec3 point = GetIntersectionPosition();
    // A press under way counts as interactive, so the reticle keeps that state even when the gaze
    // slides off the pressed object.
    const bool isInteractive =
        p.pressTarget() != nullptr || ui::handlerFor(current, EventKind::PointerClick) != nullptr;
    // The same object leads to a stay call; a change leads to exit for the old one, then start for
    // the new one. If both are null, the pointer is told nothing.
    if (current == previousGazedObject) {
        if (current) pointer->OnGazeStay(camera, *current, point, isInteractive);
        return;
    }
    const Ref<SceneObject> keepCurrent(current);
    if (previousGazedObject) pointer->OnGazeExit(camera, *previousGazedObject);
    // Object and pointer are both looked up again, since the exit call may have removed either.
    if (SceneObject* c = keepCurrent.get(); c && gazePointer(engine())) {
        gazePointer(engine())->OnGazeStart(camera, *c, point, isInteractive);
    }
}

// Begins a press: it ends a foreign selection, sends pointer-down, and records the targets that
// HandleDrag() and HandlePendingClick() use later.
void NvrGazeInputModule::HandleTrigger() {
    const std::shared_ptr<ui::PointerEventData> keep = pointerData_;
    ui::PointerEventData& p = *keep;
    SceneObject* root = p.currentHit.gameObject();
    const Ref<SceneObject> rootRef(root);
    p.pressPosition = p.position;
    p.pressHit = p.currentHit;
    // A press away from a kept selection (a field being edited) ends it, as a tap does.
    if (ui::EventSystem* system = eventSystem();
        system && system->selected() && !ui::keepsSelection(root) &&
        ui::handlerFor(root, EventKind::Select) != system->selected()) {
        system->setSelected(nullptr, p);
    }
    // Pointer-down may be taken by an ancestor of the hit object. If nobody takes it, the click
    // handler becomes the press target, so objects that handle only clicks still receive theirs.
    SceneObject* pressTarget = ui::executeHierarchy(root, p, EventKind::PointerDown);
    if (!pressTarget) pressTarget = ui::handlerFor(rootRef.get(), EventKind::PointerClick);
    p.setPressTarget(pressTarget);
    p.dragTarget = ui::handlerFor(rootRef.get(), EventKind::Drag);
    if (SceneObject* drag = p.dragTarget.get()) {
        ui::execute(drag, p, EventKind::InitializePotentialDrag);
    }
    p.rawPressTarget = rootRef;
    p.eligibleForClick = true;
    p.delta = Vec2(0);
    p.dragging = false;
    p.useDragThreshold = true;
    p.clickCount = 1;
    // Starts the hold-off tested in process(); unscaled time keeps it running when the game time
    // is paused or slowed.
    p.clickTime = engine().time().unscaledTime;
    if (NvrGazePointer* pointer = gazePointer(engine()))
        pointer->OnGazeTriggerStart(p.eventCamera());
}

// Sends begin-drag once, on the first moving step, and drag on that and each later moving step.
// Steps without movement send nothing.
void NvrGazeInputModule::HandleDrag() {
    const std::shared_ptr<ui::PointerEventData> keep = pointerData_;
    ui::PointerEventData& p = *keep;
    const bool moving = p.isPointerMoving();
    if (moving && p.dragTarget && !p.dragging) {
        ui::execute(p.dragTarget.get(), p, EventKind::BeginDrag);
        p.dragging = true;
    }
    if (moving && p.dragging && p.dragTarget) {
        // When the pressed object is not the one being dragged, the press is given up. For a
        // button inside a scrolling list, the button gets pointer-up and no click, and the list
        // gets the drag.
        if (p.pressTarget() != p.dragTarget.get()) {
            ui::execute(p.pressTarget(), p, EventKind::PointerUp);
            p.eligibleForClick = false;
            p.setPressTarget(nullptr);
            p.rawPressTarget = nullptr;
        }
        ui::execute(p.dragTarget.get(), p, EventKind::Drag);
    }
}

// Finishes a press or drag and clears its state, so calling it again without a new press does
// nothing. deactivateModule() uses it for a press that is still open.
void NvrGazeInputModule::HandlePendingClick() {
    const std::shared_ptr<ui::PointerEventData> keep = pointerData_;
    ui::PointerEventData& p = *keep;
    if (!p.eligibleForClick && !p.dragging) return;
    if (NvrGazePointer* pointer = gazePointer(engine())) pointer->OnGazeTriggerEnd(p.eventCamera());
    // Taken before pointer-up is sent, so that drop goes to the object looked at when the button
    // was released.
    const Ref<SceneObject> root(p.currentHit.gameObject());
    ui::execute(p.pressTarget(), p, EventKind::PointerUp);
    if (p.eligibleForClick) {
        ui::execute(p.pressTarget(), p, EventKind::PointerClick);
    } else if (p.dragging) {
        // Drop goes to the object under the gaze or an ancestor that takes it, while end-drag goes
        // to the object that was dragged.
        ui::executeHierarchy(root.get(), p, EventKind::Drop);
        ui::execute(p.dragTarget.get(), p, EventKind::EndDrag);
    }
    p.setPressTarget(nullptr);
    p.rawPressTarget = nullptr;
    p.eligibleForClick = false;
    p.clickCount = 0;
    p.clickTime = 0;
    p.dragTarget = nullptr;
    p.dragging = false;
}

// The exit call comes before the disable call, and the pointer is fetched again in between because
// the exit may have removed it.
void NvrGazeInputModule::DisableGazePointer() {
    NvrGazePointer* pointer = gazePointer(engine());
    if (!pointer) return;
    if (SceneObject* current = GetCurrentObject()) {
        pointer->OnGazeExit(pointerData_->eventCamera(), *current);
    }
    if (NvrGazePointer* still = gazePointer(engine())) still->OnGazeDisabled();
}

// The order matters: the pointer's exit needs the current hit, and the pending press needs its
// record, so pointerData_ is dropped only after both. Hover is left after the press is finished,
// and the selection is cleared last.
void NvrGazeInputModule::deactivateModule() {
    DisableGazePointer();
    BaseInputModule::deactivateModule();
    if (const std::shared_ptr<ui::PointerEventData> keep = pointerData_) {
        HandlePendingClick();
        handlePointerExitAndEnter(*keep, nullptr);
        pointerData_.reset();
    }
    if (ui::EventSystem* system = eventSystem()) system->setSelected(nullptr, baseEventData());
}

// There is a single gaze pointer, so the id is ignored; before the first cast there is no record
// and the answer is false.
bool NvrGazeInputModule::isPointerOverGameObject(int) const {
    return pointerData_ && restsOnInteractive(*pointerData_);
}

}  // namespace hw::gaze
