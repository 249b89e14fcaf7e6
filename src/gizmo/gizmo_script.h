#pragma once
// gizmoScript: the in-scene transform gizmo of a 3D editor.
//
// The user selects objects by clicking them (gizmoSelectable); the gizmo shows a handle set
// at the snapped centre of the selection and a drag on a handle with the primary button
// moves (type 0), rotates (1) or scales (2) every selected object at once, along world axes
// or, with localControl, the axes of the first selected object. W E R pick the mode, T
// toggles local control, Left Control + Z undoes a drag, Left Control + Y or Left Control +
// Shift + Z (either Shift) redoes it; neither works while a handle is held. When a drag
// ends, the objects it moved snap to the grid on the world axes it moved them along (in
// local control: the way travelled along each of the gizmo's axes becomes whole grid steps);
// a press and release that moved nothing snaps and records nothing. Left Control held when a
// move drag ends turns the grid off for that drag (with gridSnap 0 there is no grid to turn
// on); held during a rotate drag, it turns the drag's angle to whole steps of rotateSnap
// degrees. Escape or a right click during a drag cancels it: the objects and the
// gizmo go back to where the press found them and the history records nothing. During a
// drag the optional `label` (a panel on a screen-overlay canvas with a Text below it) shows
// next to the gizmo what the drag has done so far: the way moved (in grid steps while the
// release will snap), the angle or the scale factor.
//
// `pivot` says what a rotation or a scale turns or stretches the selection about: the median
// point of the selected objects (the gizmo's place), each object's own origin (every object
// turns and grows in place; the gizmo stays at the median point), or the object selected
// last (the gizmo sits on it). P cycles the three; the label then names the new pivot for a
// moment, and a drag's readout names a pivot other than the median point. A press grabs the
// handle under the press itself, so a finger that lands on a handle drags that one. A scale
// drag's result depends only on the pointer's travel since the press. The gizmo keeps its
// apparent size (scale = distance to the camera / scaleS) and turns its handles to the
// camera's side.
//
// One gizmo per scene, at the scene root, with the handles as children on a layer of
// maskSel, each with a collider and a mesh renderer; `par` is an unrotated pivot object
// used for scaling along world axes. At start-up the handles' colliders become triggers:
// the pointer's ray finds them, but they push no physics body (a selected body would
// otherwise be shoved out of the handles around it, and the gizmo would follow it). The
// scene owns the handles; the gizmo holds Refs. GS(engine) is the gizmo of the engine's running
// scene (set at start-up, reads null once it is gone).
//
// Main thread only: start-up before any gizmoSelectable's (execution order), then one
// update per frame in the engine's update step. Rotate and scale logic: gizmo_modes.cpp.

#include "gizmo/gizmo_history.h"
#include "gizmo/world_axis_scale.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/key_code.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hw {
class Camera;
class SceneObject;
}  // namespace hw
namespace hw::physics {
struct RaycastHit;
}  // namespace hw::physics
namespace hw::render {
class Material;
}  // namespace hw::render

namespace hw::gizmo {

enum class Pivot { MedianPoint, IndividualOrigins, ActiveObject };

// What a drag does. Scene files spell it as its number; any other number shows no handles and
// runs no mode.
enum class GizmoMode : std::int32_t { Move = 0, Rotate = 1, Scale = 2 };

class gizmoScript : public Behaviour {
public:
    gizmoScript();

    bool localControl = false;
    float scaleS = 15;
    bool scales = false;
    // Per selected object: gizmo position minus object position, taken while the button is up.
    std::vector<Vec3> offset;
    Ref<SceneObject> xPlane, yPlane, zPlane;
    Ref<SceneObject> xArrow, yArrow, zArrow;
    Ref<SceneObject> xRot, yRot, zRot;
    Ref<SceneObject> looker;
    Ref<SceneObject> xScale, yScale, zScale;
    Ref<SceneObject> middleScale;
    Ref<SceneObject> par;
    // The active handle: hovered while the button is up, grabbed while it is held.
    Ref<SceneObject> selected;
    Ref<render::Material> mat;
    Ref<render::Material> lastMat;
    LayerMask maskSel;
    // The engine's gizmo in use.
    static Ref<gizmoScript>& GS(const Engine& engine) { return engine.state<InUse>().gizmo; }
    std::string tagToFind;
    float gridSnap = 0.25f;
    GizmoMode type = GizmoMode::Move;
    KeyCode moveCode = KeyCode::W;
    KeyCode rotateCode = KeyCode::E;
    KeyCode scaleCode = KeyCode::R;
    KeyCode localControlCode = KeyCode::T;
    bool historyEnabled = true;
    int historySize = 100;
    // Angle step, degrees, of a rotate drag while Left Control is held.
    float rotateSnap = 15;
    // Shown during a drag only; none shows nothing.
    Ref<SceneObject> label;
    Pivot pivot = Pivot::MedianPoint;
    KeyCode pivotCode = KeyCode::P;

    int executionOrder() const override { return -100; }
    void start() override;
    void update() override;

    // Rebuilds the selection and, while the primary button is up, places the gizmo at the
    // snapped centre of the selection and recomputes `offset`.
    void updateControl();
    // Clears the selection until the next updateControl().
    void removeControl();

    // --- state, for tests, benchmarks and tools ---
    const std::vector<Ref<SceneObject>>& control() const { return control_; }
    // The object selected last (the active object); none without a selection.
    SceneObject* activeObject() const;
    Vec3 camPos() const { return camPos_; }
    Vec3 angl() const { return angl_; }
    float gridSnapb() const { return gridSnapb_; }
    // The undo history; none while historyEnabled is off or before start-up.
    GizmoHistory* history() { return history_ ? &*history_ : nullptr; }

private:
    struct InUse {
        Ref<gizmoScript> gizmo;
    };
    // Frame parts, in the order update() runs them.
    void measureCamera(const Camera& camera);
    void updateSnapFactor();
    void handleKeys();
    void layoutHandles();
    void setGizmoRotation();
    void moveLogic(const Camera& camera);
    void rotateLogic(const Camera& camera);  // gizmo_modes.cpp
    void scaleLogic(const Camera& camera);   // gizmo_modes.cpp

    void dragHooks(const Camera& camera, std::initializer_list<const Ref<SceneObject>*> grab);
    // Escape or a right click while a handle is held: everything back to the press.
    void cancelDrag();
    // The history that takes a drag's start record: the undo history, or while that is off
    // a record kept only so that a cancel can put the objects back.
    GizmoHistory* dragRecorder();
    // Whether the release of the current drag snaps to the grid.
    bool snapsOnRelease() const;
    // The label: shown, filled and placed beside the gizmo during a drag, hidden otherwise.
    void showLabel(const Camera& camera);
    std::string readout() const;
    // Snaps the objects of the drag that ends on the axes it moved them along.
    void snapDragged();
    // The scale drag's start state, taken at its first frame and again when local control
    // is toggled during the drag.
    void takeScaleStart();
    // Hover over the grab handles of the current mode, while the button is up.
    void handleHover(const Camera& camera, std::initializer_list<const Ref<SceneObject>*> grab);
    void assignSelection(const physics::RaycastHit& hitIs);
    void reverseSelection();
    // Objects at gizmo position - offset, for the objects the offsets were taken from.
    void placeControl();
    void setActive(std::initializer_list<const Ref<SceneObject>*> handles, bool active);
    void warn(const std::string& text);
    bool buttonHeld() const;

    std::vector<Ref<SceneObject>> control_;
    // The selection in the order its objects were selected, the active object last.
    std::vector<Ref<SceneObject>> selectionOrder_;
    std::vector<Ref<SceneObject>> orderedControl_;  // the selection selectionOrder_ follows
    // Until when (unscaled engine time) the label names the pivot after a change of it.
    double pivotShownUntil_ = -1;
    // The object each entry of `offset` belongs to.
    std::vector<Ref<SceneObject>> offsetOwners_;
    Vec3 thisOffset_{0};
    Vec3 screenPoint_{0};
    float gridSnapLast_ = 0;
    float gridSnapb_ = 1;
    Vec2 mos_{0};
    Vec3 camPos_{0};
    Vec3 angl_{0};
    Vec3 cam_{0};
    std::optional<GizmoHistory> history_;
    // A press on a handle started a drag that the next release ends.
    bool dragging_ = false;
    // Where the objects of the current drag were when it began, and in local control the
    // gizmo's axes then (the release snaps the way travelled along them).
    std::vector<std::pair<Ref<SceneObject>, Vec3>> dragStart_;
    std::optional<Quat> dragAxes_;
    // The gizmo and its offsets when the drag began, for a cancel.
    Vec3 dragGizmoStart_{0};
    std::vector<Vec3> dragOffsets_;
    std::optional<GizmoHistory> cancelRecord_;
    // A rotate drag's angle: as the pointer gives it, and as applied to the objects (the
    // same, or the nearest rotateSnap step while Left Control is held).
    float rotateRaw_ = 0;
    float rotateApplied_ = 0;
    // The scale factor a scale drag has reached along its handle's axis (x for the middle).
    float scaleFactor_ = 1;
    // What a scale drag scales: per entry of offsetOwners_, the local scale and (for a
    // world-axis scale) the mesh state it started from, and the pointer travel since.
    struct ScaleStart {
        bool local = false;
        float travel = 0;
        std::vector<Vec3> scales;
        std::vector<std::optional<WorldAxisStretch>> stretches;
    };
    std::optional<ScaleStart> scaleStart_;
    LogOnce cameraMissing_;
    LogOnce badScale_;
    LogOnce badSnap_;
};

}  // namespace hw::gizmo
