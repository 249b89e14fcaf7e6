// gizmoScript: scene fields, start-up, the per-frame update, selection, handle hover and
// layout, the drag hooks and the move logic.

#include "gizmo/gizmo_script.h"

#include "gizmo/drag_readout.h"
#include "gizmo/gizmo_selectable.h"
#include "gizmo/pointer_ray.h"
#include "gizmo/register_module.h"
#include "gizmo/snapping.h"
#include "gizmo/world_axis_scale.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace hw::gizmo {

namespace {

// How long the label names the pivot after P changed it, seconds.
constexpr double kPivotShown = 1.5;

const char* pivotName(Pivot p) {
    switch (p) {
        case Pivot::IndividualOrigins:
            return "individual origins";
        case Pivot::ActiveObject:
            return "active object";
        default:
            return "median point";
    }
}

// The label's corner from the gizmo's centre on screen, pixels.
constexpr Vec2 kLabelGap{36, 28};

// Camera side of one axis: +1 or -1. A camera exactly level with the gizmo on that axis
// counts as +1 (a division by the component's magnitude would give 0 / 0).
float side(float v) {
    // Zero goes to the positive side, so the result is never 0 and a handle multiplied by it keeps
    // its direction and distance.
    return v >= 0 ? 1.0f : -1.0f;
}

// False for the numbers a scene may give that name no mode.
bool isMode(GizmoMode m) {
    return m == GizmoMode::Move || m == GizmoMode::Rotate || m == GizmoMode::Scale;
}

}  // namespace

void registerGizmoScript(io::Registry& registry) {
    io::registerComponent<gizmoScript>(registry, "gizmoScript")
        .field("localControl", &gizmoScript::localControl)
        .field("scaleS", &gizmoScript::scaleS)
        .field("scales", &gizmoScript::scales)
        .field("offset", &gizmoScript::offset)
        .field("xPlane", &gizmoScript::xPlane)
        .field("yPlane", &gizmoScript::yPlane)
        .field("zPlane", &gizmoScript::zPlane)
        .field("xArrow", &gizmoScript::xArrow)
        .field("yArrow", &gizmoScript::yArrow)
        .field("zArrow", &gizmoScript::zArrow)
        .field("xRot", &gizmoScript::xRot)
        .field("yRot", &gizmoScript::yRot)
        .field("zRot", &gizmoScript::zRot)
        .field("looker", &gizmoScript::looker)
        .field("xScale", &gizmoScript::xScale)
        .field("yScale", &gizmoScript::yScale)
        .field("zScale", &gizmoScript::zScale)
        .field("middleScale", &gizmoScript::middleScale)
        .field("par", &gizmoScript::par)
        .field("selected", &gizmoScript::selected)
        .field("mat", &gizmoScript::mat)
        .field("lastMat", &gizmoScript::lastMat)
        .field("maskSel", &gizmoScript::maskSel)
        .field("tagToFind", &gizmoScript::tagToFind)
        .field("gridSnap", &gizmoScript::gridSnap)
        // "type" names the component in a record; the mode is "mode".
        .field("mode", &gizmoScript::type)
        .field("moveCode", &gizmoScript::moveCode)
        .field("rotateCode", &gizmoScript::rotateCode)
        .field("scaleCode", &gizmoScript::scaleCode)
        .field("localControlCode", &gizmoScript::localControlCode)
        .field("historyEnabled", &gizmoScript::historyEnabled)
        .field("historySize", &gizmoScript::historySize)
        .field("rotateSnap", &gizmoScript::rotateSnap)
        .field("label", &gizmoScript::label)
        .field("pivot", &gizmoScript::pivot)
        .field("pivotCode", &gizmoScript::pivotCode);
    // Registered without names: files give the mode as its number.
    io::registerEnum<GizmoMode>(registry, "GizmoMode", {});
    io::registerEnum<Pivot>(registry, "Pivot",
                            {{"MedianPoint", Pivot::MedianPoint},
                             {"IndividualOrigins", Pivot::IndividualOrigins},
                             {"ActiveObject", Pivot::ActiveObject}});
}

gizmoScript::gizmoScript() = default;

void gizmoScript::start() {
    if (const Camera* camera = Camera::main()) {
        camPos_ = camera->transform().position() - transform().position();
        angl_ = {side(camPos_.x), side(camPos_.y), side(camPos_.z)};
    }
    if (par) par->transform().setParent(nullptr, true);
    GS(engine()) = Ref<gizmoScript>(this);

    if (historyEnabled) {
        if (historySize > 0) {
            history_.emplace(historySize);
        } else {
            warn("historySize " + std::to_string(historySize) + " keeps no history; undo is off");
        }
    }
    const std::pair<const char*, const Ref<SceneObject>*> handles[] = {
        {"xPlane", &xPlane}, {"yPlane", &yPlane},
        {"zPlane", &zPlane}, {"xArrow", &xArrow},
        {"yArrow", &yArrow}, {"zArrow", &zArrow},
        {"xRot", &xRot},     {"yRot", &yRot},
        {"zRot", &zRot},     {"looker", &looker},
        {"xScale", &xScale}, {"yScale", &yScale},
        {"zScale", &zScale}, {"middleScale", &middleScale},
        {"par", &par}};
    std::string missing;
    for (const auto& [name, ref] : handles) {
        if (!*ref) missing += (missing.empty() ? "" : ", ") + std::string(name);
    }
    if (!missing.empty()) {
        warn("not set in the scene: " + missing + "; those handles cannot be used");
    }
    // Handles are for the pointer's ray alone.
    for (const auto& [name, ref] : handles) {
        if (!*ref || ref == &par) continue;
        for (physics::Collider* c : (*ref)->getComponentsInChildren<physics::Collider>(true)) {
            c->setIsTrigger(true);
        }
    }
    if (tagToFind.empty()) warn("tagToFind is empty; no object can be selected");
}

void gizmoScript::update() {
    const Camera* camera = Camera::main();
    if (!camera) {
        if (cameraMissing_.first()) warn("no main camera; the gizmo waits for one");
        return;
    }
    Input& input = engine().input();
    measureCamera(*camera);
    updateSnapFactor();
    handleKeys();

    // Constant apparent size.
    if (scaleS > 0 && std::isfinite(scaleS)) {
        const float size = glm::distance(cam_, transform().position()) / scaleS;
        transform().setLocalScale(Vec3(std::max(size, kMinScale)));
    } else if (badScale_.first()) {
        std::ostringstream text;
        text << "scaleS " << scaleS << " cannot size the gizmo (it must be above 0); "
             << "the gizmo keeps its size";
        warn(text.str());
    }

    if (dragging_ && buttonHeld() &&
        (input.getKeyDown(KeyCode::Escape) || input.getMouseButtonDown(1))) {
        cancelDrag();
    }
    updateControl();
    layoutHandles();
    switch (type) {
        case GizmoMode::Move:
            moveLogic(*camera);
            break;
        case GizmoMode::Rotate:
            rotateLogic(*camera);
            break;
        case GizmoMode::Scale:
            scaleLogic(*camera);
            break;
        default:
            break;
    }
    showLabel(*camera);
    mos_ = input.mousePosition();
}

// Finds on which side of the gizmo the camera stands, axis by axis, so that layoutHandles can turn
// the handles towards it.
void gizmoScript::measureCamera(const Camera& camera) {
    cam_ = camera.transform().position();
    camPos_ = cam_ - transform().position();
    // In local control the camera's side is judged along the gizmo's own axes.
    if (localControl) camPos_ = glm::inverse(transform().rotation()) * camPos_;
    angl_ = {side(camPos_.x), side(camPos_.y), side(camPos_.z)};
}

void gizmoScript::updateSnapFactor() {
    if ((!usableGridStep(gridSnap) || gridSnap < 0) && badSnap_.first()) {
        std::ostringstream text;
        text << "gridSnap " << gridSnap << " is not a grid step from 0 to " << kMaxGridStep
             << " m; "
             << (usableGridStep(gridSnap) ? "snapping to its magnitude" : "snapping is off");
        warn(text.str());
    }
    if (gridSnap != 0 && gridSnap != gridSnapLast_) {
        gridSnapLast_ = gridSnap;
        gridSnapb_ = snapFactor(gridSnap);
    }
    if (gridSnap == 0) {
        // Forget the last step, so that returning to it computes its factor again.
        gridSnapLast_ = 0;
        gridSnapb_ = kSnapOffFactor;
    }
}

void gizmoScript::handleKeys() {
    const Input& input = engine().input();
    // A held handle owns the objects until it is released: an undo now would be overwritten
    // by the drag's next frame and lose its step.
    const bool holding = dragging_ && buttonHeld();
    if (historyEnabled && history_ && !holding && input.getKey(KeyCode::LeftControl)) {
        const bool shift = input.getKey(KeyCode::LeftShift) || input.getKey(KeyCode::RightShift);
        if (input.getKeyDown(KeyCode::Z) && !shift) {
            history_->returnHistory();
        } else if (input.getKeyDown(KeyCode::Y) || (input.getKeyDown(KeyCode::Z) && shift)) {
            history_->redo();
        }
    }
    if (input.getKeyDown(moveCode)) type = GizmoMode::Move;
    if (input.getKeyDown(rotateCode)) type = GizmoMode::Rotate;
    if (input.getKeyDown(scaleCode)) type = GizmoMode::Scale;
    if (input.getKeyDown(localControlCode)) localControl = !localControl;
    // The pivot changes between drags only: a drag's offsets were taken about the old one.
    if (input.getKeyDown(pivotCode) && !(dragging_ && buttonHeld())) {
        pivot = Pivot((int(pivot) + 1) % 3);
        pivotShownUntil_ = engine().time().unscaledTime + kPivotShown;
    }
}

void gizmoScript::updateControl() {
    control_.clear();
    for (SceneObject* o : engine().findObjectsWithTag(tagToFind)) {
        const gizmoSelectable* s = o->getComponent<gizmoSelectable>();
        if (s && s->selected) control_.emplace_back(o);
    }
    // Newly selected objects go to the end of the order, deselected ones leave it (only when
    // the selection changed: the search is quadratic in its size).
    if (control_ != orderedControl_) {
        std::erase_if(selectionOrder_, [&](const Ref<SceneObject>& o) {
            return !o || std::find(control_.begin(), control_.end(), o) == control_.end();
        });
        for (const Ref<SceneObject>& o : control_) {
            if (std::find(selectionOrder_.begin(), selectionOrder_.end(), o) ==
                selectionOrder_.end())
                selectionOrder_.push_back(o);
        }
        orderedControl_ = control_;
    }
    if (control_.empty()) return;
    if (buttonHeld()) return;  // the gizmo and the offsets stay as the drag left them
    if (pivot == Pivot::ActiveObject) {
        // On the active object itself, so that it turns and grows in place.
        transform().setPosition(selectionOrder_.back()->transform().position());
    } else {
        Vec3 centre(0);
        for (const Ref<SceneObject>& o : control_) centre += o->transform().position();
        centre /= static_cast<float>(control_.size());
        transform().setPosition(snap(centre, gridSnapb_));
    }
    const Vec3 g = transform().position();
    offset.clear();
    offsetOwners_ = control_;
    for (const Ref<SceneObject>& o : control_) offset.push_back(g - o->transform().position());
}

// Lasts only until the next updateControl, which fills the list again from the `selected` flags.
void gizmoScript::removeControl() {
    control_.clear();
}

SceneObject* gizmoScript::activeObject() const {
    return selectionOrder_.empty() ? nullptr : selectionOrder_.back().get();
}

void gizmoScript::layoutHandles() {
    const bool any = !control_.empty();
    const float ax = angl_.x, ay = angl_.y, az = angl_.z;
    auto rotate = [](const Ref<SceneObject>& h, float x, float y, float z) {
        if (h) h->transform().setLocalRotation(math::euler(x, y, z));
    };
    auto place = [](const Ref<SceneObject>& h, const Vec3& p) {
        if (h) h->transform().setLocalPosition(p);
    };
    const bool move = any && type == GizmoMode::Move;
    if (move) {
        rotate(xArrow, 0, ax * 90, 0);
        place(xPlane, Vec3(0, ay * 0.25f, az * 0.25f));
        rotate(zArrow, 0, 90 - az * 90, 0);
        place(zPlane, Vec3(ax * 0.25f, ay * 0.25f, 0));
        rotate(yArrow, ay * -90, 0, 0);
        place(yPlane, Vec3(ax * 0.25f, 0, az * 0.25f));
    }
    setActive({&xPlane, &yPlane, &zPlane, &xArrow, &yArrow, &zArrow}, move);
    setActive({&xRot, &yRot, &zRot, &looker}, any && type == GizmoMode::Rotate);
    const bool scale = any && type == GizmoMode::Scale;
    if (scale) {
        rotate(xScale, 0, ax * 90, 0);
        rotate(zScale, 0, 90 - az * 90, 0);
        rotate(yScale, ay * -90, 0, 0);
    }
    setActive({&xScale, &yScale, &zScale, &middleScale}, scale);
    if (any && isMode(type)) setGizmoRotation();
}

// Needs a selection, because it reads the first selected object; the caller has checked that. In
// local control that object alone decides the orientation, however many are selected.
void gizmoScript::setGizmoRotation() {
    transform().setRotation(localControl ? control_.front()->transform().localRotation()
                                         : math::identity());
}

void gizmoScript::dragHooks(const Camera& camera,
                            std::initializer_list<const Ref<SceneObject>*> grab) {
    const Input& input = engine().input();
    // A press grabs the handle under the press itself. A finger that lands elsewhere than it
    // last lifted, or a pointer that jumps and presses within one frame, would otherwise
    // grab the handle that the pointer's previous place hovered.
    if (input.getMouseButtonDown(0)) handleHover(camera, grab);
    if (input.getMouseButtonUp(0)) {
        // Only a handle drag snaps: the release of a click that selected objects keeps them.
        if (dragging_) {
            if (snapsOnRelease()) snapDragged();
            if (historyEnabled && history_) history_->addToHistory();
        }
        dragging_ = false;
        dragStart_.clear();
        dragAxes_.reset();
        scaleStart_.reset();
        cancelRecord_.reset();
    }
    if (input.getMouseButtonDown(0) && selected) {
        dragging_ = true;
        dragStart_.clear();
        for (const Ref<SceneObject>& o : control_) {
            dragStart_.emplace_back(o, o->transform().position());
        }
        dragAxes_.reset();
        if (localControl) dragAxes_ = transform().rotation();
        scaleStart_.reset();
        dragGizmoStart_ = transform().position();
        dragOffsets_ = offset;
        rotateRaw_ = rotateApplied_ = 0;
        scaleFactor_ = 1;
        dragRecorder()->saveSelectedState(control_);
    }
}

GizmoHistory* gizmoScript::dragRecorder() {
    if (historyEnabled && history_) return &*history_;
    if (!cancelRecord_) cancelRecord_.emplace(0);
    return &*cancelRecord_;
}

void gizmoScript::cancelDrag() {
    dragRecorder()->revertRecord();
    cancelRecord_.reset();
    transform().setPosition(dragGizmoStart_);
    offset = dragOffsets_;
    dragging_ = false;
    dragStart_.clear();
    dragAxes_.reset();
    scaleStart_.reset();
    rotateRaw_ = rotateApplied_ = 0;
    // With no active handle the rest of the press moves nothing and its release records
    // nothing.
    reverseSelection();
}

bool gizmoScript::snapsOnRelease() const {
    return type != GizmoMode::Move || !engine().input().getKey(KeyCode::LeftControl);
}

void gizmoScript::showLabel(const Camera& camera) {
    if (!label) return;
    const Vec3 at = camera.worldToScreenPoint(transform().position());
    const bool drag = dragging_ && selected && buttonHeld();
    const bool naming = !drag && engine().time().unscaledTime < pivotShownUntil_;
    const bool shown = (drag || naming) && !control_.empty() && at.z > 0;
    if (label->activeSelf() != shown) label->setActive(shown);
    if (!shown) return;
    std::string line = naming ? std::string("pivot: ") + pivotName(pivot) : readout();
    if (drag && type != GizmoMode::Move && pivot != Pivot::MedianPoint)
        line += "  (" + std::string(pivotName(pivot)) + ")";
    if (ui::Text* text = label->getComponentInChildren<ui::Text>(true)) text->text = line;
    ui::RectTransform* rect = label->getComponent<ui::RectTransform>();
    if (!rect) return;
    const ui::Canvas* canvas = label->getComponentInParent<ui::Canvas>();
    const float pixels = canvas ? canvas->scaleFactor() : 1;  // screen pixels per canvas unit
    // Beside the gizmo, kept on the screen.
    const Screen& screen = engine().screen();
    Vec2 corner = Vec2(at) + kLabelGap;
    corner.x = std::min(corner.x, float(screen.width()) - rect->width() * pixels);
    corner.y = std::min(corner.y, float(screen.height()) - rect->height() * pixels);
    rect->anchor = Vec2(0);
    rect->anchoredPosition = glm::max(corner, Vec2(0)) / pixels + rect->sizeDelta * rect->pivot;
}

std::string gizmoScript::readout() const {
    switch (type) {
        case GizmoMode::Move: {
            const Vec3 now = transform().position();
            const bool grid = snapsOnRelease() && gridSnap != 0 && gridSnapb_ > 0;
            // The way the release will leave: along the gizmo's axes in local control.
            Vec3 way = dragAxes_ ? glm::inverse(*dragAxes_) * (now - dragGizmoStart_)
                                 : now - dragGizmoStart_;
            if (grid) {
                way = dragAxes_ ? snap(way, gridSnapb_) : snap(now, gridSnapb_) - dragGizmoStart_;
            }
            return moveReadout(way, grid ? 1 / gridSnapb_ : 0);
        }
        case GizmoMode::Rotate:
            // The y ring turns about minus the y axis.
            if (selected == yRot) return rotateReadout('Y', -rotateApplied_);
            return rotateReadout(selected == xRot ? 'X' : 'Z', rotateApplied_);
        case GizmoMode::Scale:
            return scaleReadout(scaleFactor_);
        default:
            return {};
    }
}

void gizmoScript::snapDragged() {
    // Whether a coordinate moved, beyond the last bits that offsets taken and put back change.
    auto moved = [](float from, float to, float magnitude) {
        return std::abs(to - from) > 1e-5f * std::max(1.0f, magnitude);
    };
    for (const auto& [object, start] : dragStart_) {
        if (!object) continue;
        Transform& t = object->transform();
        const Vec3 now = t.position();
        Vec3 next;
        if (!dragAxes_) {
            // World axes: each coordinate the drag changed goes to the grid; the others keep
            // their value from the press exactly.
            const Vec3 snapped = snap(now, gridSnapb_);
            for (int k = 0; k < 3; ++k) {
                next[k] = moved(start[k], now[k], std::abs(start[k])) ? snapped[k] : start[k];
            }
        } else {
            // The gizmo's own axes: the way travelled along each of them becomes whole grid
            // steps, so the object stays on the axis or plane it was dragged along.
            Vec3 way = glm::inverse(*dragAxes_) * (now - start);
            const Vec3 steps = snap(way, gridSnapb_);
            const float magnitude =
                std::max({std::abs(start.x), std::abs(start.y), std::abs(start.z)});
            for (int k = 0; k < 3; ++k) way[k] = moved(0, way[k], magnitude) ? steps[k] : 0;
            next = start + *dragAxes_ * way;
        }
        t.setPosition(next);
    }
}

void gizmoScript::handleHover(const Camera& camera,
                              std::initializer_list<const Ref<SceneObject>*> grab) {
    // The handles' colliders are triggers: the ray finds them whatever the global setting.
    const std::optional<physics::RaycastHit> hit =
        pointerRaycast(engine(), camera, maskSel, physics::QueryTriggerInteraction::Collide);
    const SceneObject* hitObject = hit ? hit->gameObject() : nullptr;
    const bool onHandle = hitObject && std::any_of(grab.begin(), grab.end(),
                                                   [&](auto* h) { return h->get() == hitObject; });
    if (onHandle) {
        if (selected) reverseSelection();
        assignSelection(*hit);
    }
    if (selected && hitObject != selected.get()) reverseSelection();
}

void gizmoScript::assignSelection(const physics::RaycastHit& hitIs) {
    SceneObject* handle = hitIs.gameObject();
    if (render::MeshRenderer* r = handle->getComponent<render::MeshRenderer>()) {
        // There is one slot for the saved material, so only one handle can be highlighted at a
        // time. Without `mat` the handle is selected but looks the same.
        lastMat = r->sharedMaterial();
        if (mat) r->setSharedMaterial(mat);
    }
    selected = Ref<SceneObject>(handle);
}

void gizmoScript::reverseSelection() {
    if (selected) {
        if (render::MeshRenderer* r = selected->getComponent<render::MeshRenderer>())
            r->setSharedMaterial(lastMat);
    }
    selected = nullptr;
    // Zero tells moveLogic that no grab offset has been measured, so the next drag takes a new
    // one.
    thisOffset_ = Vec3(0);
}

void gizmoScript::moveLogic(const Camera& camera) {
    const std::initializer_list<const Ref<SceneObject>*> grab = {&xPlane, &yPlane, &zPlane,
                                                                 &xArrow, &yArrow, &zArrow};
    dragHooks(camera, grab);
    if (!buttonHeld()) {
        handleHover(camera, grab);
        return;
    }
    if (!selected) return;
    Transform& t = transform();
    const Vec3 g = t.position();
    screenPoint_ = camera.worldToScreenPoint(g);
    const Vec2 pointer = engine().input().mousePosition();
    const Vec3 p = camera.screenToWorldPoint(Vec3(pointer, screenPoint_.z));
    if (math::approxEqual(thisOffset_, Vec3(0))) thisOffset_ = g - p;
    const Vec3 o = thisOffset_;
    // The axes the grabbed handle moves along: 1 for each it follows the pointer on.
    const SceneObject* h = selected.get();
    Vec3 keep(0);
    if (h == xArrow.get() || h == yPlane.get() || h == zPlane.get()) keep.x = 1;
    if (h == yArrow.get() || h == xPlane.get() || h == zPlane.get()) keep.y = 1;
    if (h == zArrow.get() || h == xPlane.get() || h == yPlane.get()) keep.z = 1;
    if (keep == Vec3(0)) return;

    Vec3 next = g;
    if (!localControl) {
        for (int k = 0; k < 3; ++k) {
            if (keep[k] != 0) next[k] = p[k] + o[k];
        }
    } else {
        // The gizmo's own axes: the grabbed point in the gizmo's space, kept on the handle's
        // axis or plane through the gizmo, so the selection moves exactly along the first
        // object's local axes and never drifts along the others.
        next = t.transformPoint(keep * t.inverseTransformPoint(p + o));
    }
    t.setPosition(next);
    placeControl();
}

// Sets positions from the gizmo and the stored offsets rather than adding a step, so rounding does
// not build up over a long drag. Owners that no longer exist are skipped.
void gizmoScript::placeControl() {
    const Vec3 g = transform().position();
    for (std::size_t i = 0; i < offset.size() && i < offsetOwners_.size(); ++i) {
        if (offsetOwners_[i]) offsetOwners_[i]->transform().setPosition(g - offset[i]);
    }
}

void gizmoScript::setActive(std::initializer_list<const Ref<SceneObject>*> handles, bool active) {
    for (const Ref<SceneObject>* h : handles) {
        // Unset handles are skipped, and setActive is called only on a change, as the layout asks
        // for this every frame.
        if (*h && (*h)->activeSelf() != active) (*h)->setActive(active);
    }
}

void gizmoScript::warn(const std::string& text) {
    engine().log().warning("gizmoScript on '" + gameObject().path() + "': " + text);
}

bool gizmoScript::buttonHeld() const {
    return engine().input().getMouseButton(0);
}

}  // namespace hw::gizmo
