#pragma once
// NvrGazeInputModule: the input module of gaze scenes. The centre of the view is the pointer
// of the pointer-event system; the primary button (a screen touch counts as one) presses.
//
// Each processing step, in this order:
//   1. the object gazed in the previous step is noted;
//   2. the head direction of the main camera is taken (its change since the last step is the
//      record's delta) and the centre is hit-tested through every raycaster; a first hit
//      named "VRMain" gives way to the second hit when there is one;
//   3. distance filter: a hit object that itself carries NvrInteractiveObject must lie within
//      its `distance` of the main camera (pivot to camera) and have interactionEnabled; one on
//      the UI layer (5) must itself carry NvrInteractiveUI and lie within its `distance`.
//      A hit that fails exits everything hovered and the record is replaced by a fresh one
//      (its press or drag is dropped without up or end-drag); otherwise enter/exit follow the
//      hit and the selection is kept only while the gaze stays on the selected object (or
//      while a text field being edited is selected, or the gaze rests on a selection keeper
//      such as the on-screen keyboard: typing by gaze needs the eyes on the keys);
//   4. the registered gaze pointer hears exit (old object) before start (new object), or stay;
//   5. input: held after the press frame → drag handling (no threshold: any head movement
//      begins the drag); within 0.1 s of the last press nothing more; a press → the
//      selection cleared when the press is elsewhere (not on it, not on a keeper), pointer-down
//      up the hierarchy, drag target found; released → pointer-up and click, or drop and
//      end-drag when a drag took the press.
// Deactivation ends the gaze pointer's gaze, releases a pending press, exits everything and
// clears the selection.
//
// The centre is the eye-texture centre with XR enabled, else the screen centre in whole
// pixels; it is recomputed whenever the screen or eye-texture size changes. Without a main
// camera a step does nothing at all.
//
// `gazePointer(engine)` is one slot per engine, written by reticles from their enable and
// disable hooks; the module never owns what it points at. The module owns its one pointer
// record. Main thread only, inside the event system's frame step.

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/ui/base_input_module.h"

#include <memory>

namespace hw::gaze {

class NvrGazePointer;

class NvrGazeInputModule : public ui::BaseInputModule {
public:
    static constexpr float clickTime = 0.1f;  // seconds of hold-off after a press
    static constexpr const char* kSkippedHitName = "VRMain";

    // The registered gaze pointer, or null.
    static NvrGazePointer*& gazePointer(const Engine& engine) {
        return engine.state<PointerSlot>().pointer;
    }

    // True when this step's target carries an interactive component and passed its test.
    bool interactiveObjectWithinDistance = false;

    void start() override;
    void process() override;
    void deactivateModule() override;
    // True while the record exists and its enter target is set; the id is ignored.
    bool isPointerOverGameObject(int pointerId) const override;
    // The centre of the view.
    std::optional<Vec2> viewPointer() const override { return centerOfScreen_; }
    const ui::PointerEventData* viewPointerRecord() const override { return pointerData_.get(); }

    void SetCenterOfScreen();
    static Vec2 NormalizedCartesianToSpherical(Vec3 cartCoords);
    SceneObject* GetCurrentObject() const;
    Vec3 GetIntersectionPosition() const;

    Vec2 centerOfScreen() const { return centerOfScreen_; }
    // The module's pointer record, or null (before the first step, after deactivation).
    const ui::PointerEventData* pointerData() const { return pointerData_.get(); }

private:
    struct PointerSlot {
        NvrGazePointer* pointer = nullptr;
    };
    void CastRayFromGaze(const Camera& head);
    void UpdateCurrentObject();
    void UpdateReticle(SceneObject* previousGazedObject);
    void HandleTrigger();
    void HandleDrag();
    void HandlePendingClick();
    void DisableGazePointer();
    // Whether the selection stays although the gaze left the selected object.
    static bool keepsSelection(const ui::EventSystem& system, const SceneObject* gazed);
    // Whether the distance filter keeps this step's hit.
    bool passesDistanceFilter(SceneObject& hit, const Camera& head);
    // What the centre was computed from (width, height, XR on); a change recomputes it.
    glm::ivec3 centreSource() const;

    Vec2 centerOfScreen_{0};
    glm::ivec3 centreSource_{-1, -1, -1};
    // Shared so that a step keeps its record alive while handlers run, even when one of
    // them deactivates the module or the filter replaces the record.
    std::shared_ptr<ui::PointerEventData> pointerData_;
    Vec2 lastHeadPose_{0};
};

}  // namespace hw::gaze
