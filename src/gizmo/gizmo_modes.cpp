// gizmoScript: the rotate and scale logic.

#include "gizmo/gizmo_script.h"
#include "gizmo/world_axis_scale.h"
#include "platform/engine/engine.h"

#include <cmath>
#include <utility>

namespace hw::gizmo {

void gizmoScript::rotateLogic(const Camera& camera) {
    if (looker) looker->transform().lookAt(cam_);
    const std::initializer_list<const Ref<SceneObject>*> grab = {&xRot, &yRot, &zRot};
    dragHooks(camera, grab);
    if (!buttonHeld()) {
        handleHover(camera, grab);
        return;
    }
    if (!selected) return;
    // One degree per pixel of pointer travel.
    const Vec2 travel = engine().input().mousePosition() - mos_;
    const Transform& t = transform();
    const SceneObject* h = selected.get();
    Vec3 axis;
    float degrees;
    if (h == xRot.get()) {
        axis = localControl ? t.right() : Vec3(1, 0, 0);
        degrees = travel.y;
    } else if (h == yRot.get()) {
        axis = -(localControl ? t.up() : Vec3(0, 1, 0));
        degrees = travel.x;
    } else if (h == zRot.get()) {
        axis = localControl ? t.forward() : Vec3(0, 0, 1);
        degrees = travel.y;
    } else {
        return;
    }
    // While Left Control is held the drag's angle is the nearest whole step of rotateSnap.
    rotateRaw_ += degrees;
    float angle = rotateRaw_;
    if (engine().input().getKey(KeyCode::LeftControl) && rotateSnap > 0 &&
        std::isfinite(rotateSnap)) {
        angle = std::round(rotateRaw_ / rotateSnap) * rotateSnap;
    }
    const float turn = angle - rotateApplied_;
    rotateApplied_ = angle;
    if (turn == 0) return;
    const Vec3 g = t.position();
    for (const Ref<SceneObject>& o : control_) {
        Transform& ot = o->transform();
        ot.rotateAround(pivot == Pivot::IndividualOrigins ? ot.position() : g, axis, turn);
    }
}

void gizmoScript::scaleLogic(const Camera& camera) {
    const std::initializer_list<const Ref<SceneObject>*> grab = {&xScale, &yScale, &zScale,
                                                                 &middleScale};
    dragHooks(camera, grab);
    if (!buttonHeld()) {
        handleHover(camera, grab);
        return;
    }
    if (!selected) return;
    const SceneObject* h = selected.get();
    int axis;  // 0 to 2, or 3 for all three
    if (h == xScale.get())
        axis = 0;
    else if (h == yScale.get())
        axis = 1;
    else if (h == zScale.get())
        axis = 2;
    else if (h == middleScale.get())
        axis = 3;
    else
        return;
    const Vec2 travel = engine().input().mousePosition() - mos_;
    const float d = travel.x + travel.y;
    if (d == 0) return;
    if (!scaleStart_ || scaleStart_->local != localControl) takeScaleStart();
    // The size follows the travel since the press (50 px per unit of scale), so the result
    // is the same however many frames the gesture is spread over.
    scaleStart_->travel += d;
    const float total = scaleStart_->travel / 50;
    Vec3 s(axis == 3 ? total : 0);
    if (axis < 3) s[axis] = total;
    for (std::size_t i = 0; i < offset.size() && i < offsetOwners_.size(); ++i) {
        // Along the offset: away from the gizmo for d > 0, towards and through it for d < 0.
        // About each object's own origin the objects keep their places.
        const Vec3 v = pivot == Pivot::IndividualOrigins
                           ? offset[i]
                           : math::moveTowards(offset[i], offset[i] * 1000.0f, d / 20);
        if (axis < 3) {
            offset[i][axis] = v[axis];
        } else {
            offset[i] = v;
        }
        if (!scales || !offsetOwners_[i]) continue;
        if (localControl) {
            offsetOwners_[i]->transform().setLocalScale(addScale(scaleStart_->scales[i], s));
        } else if (par && scaleStart_->stretches[i]) {
            scaleStart_->stretches[i]->apply(par->transform(), addScale(Vec3(1), s));
        }
    }
    // The factor reached: of the objects' size when they are scaled, else of the spread.
    const int a = axis < 3 ? axis : 0;
    if (scales && !localControl) {
        scaleFactor_ = addScale(Vec3(1), s)[a];
    } else if (scales && !scaleStart_->scales.empty()) {
        const Vec3& from = scaleStart_->scales.front();
        scaleFactor_ = addScale(from, s)[a] / from[a];
    } else {
        for (std::size_t i = 0; i < offset.size() && i < dragOffsets_.size(); ++i) {
            const float from = axis < 3 ? dragOffsets_[i][a] : glm::length(dragOffsets_[i]);
            const float to = axis < 3 ? offset[i][a] : glm::length(offset[i]);
            if (from == 0) continue;
            scaleFactor_ = to / from;
            break;
        }
    }
    placeControl();
}

void gizmoScript::takeScaleStart() {
    ScaleStart start;
    start.local = localControl;
    for (const Ref<SceneObject>& o : offsetOwners_) {
        start.scales.push_back(o ? o->transform().localScale() : Vec3(1));
        start.stretches.push_back(o && !localControl && scales && par
                                      ? WorldAxisStretch::take(o->transform(), par->transform())
                                      : std::nullopt);
    }
    scaleStart_ = std::move(start);
}

}  // namespace hw::gizmo
