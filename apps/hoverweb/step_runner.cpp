/*
 * Performs scenario steps one at a time and turns what they name into engine objects, poses and
 * screen points. A step enters through attempt(), which hands it to its kind's performer; the
 * performer calls back into the helpers here, and a StepFailure thrown by one of them ends the
 * step and becomes its reason. Field targets resolve in a chain: component by type and index, then
 * the object its field refers to, then an optional child, then a point on the screen. Work that
 * outlasts one frame is kept in the camera move and the input feed, which feedFrame() advances.
 */
#include "apps/hoverweb/step_runner.h"

#include "apps/hoverweb/screen_point.h"
#include "apps/hoverweb/set_list.h"
#include "apps/hoverweb/step_kinds.h"
#include "platform/engine/camera.h"
#include "platform/io/state_dump.h"

#include <algorithm>
#include <stdexcept>

namespace hw::app {

StepRunner::StepRunner(Engine& engine, const Platform& platform, const Scenario& scenario,
                       std::filesystem::path out)
    : engine_(engine), platform_(platform), scenario_(scenario), out_(std::move(out)) {}

std::optional<std::string> StepRunner::attempt(const Step& step, io::Json& trace, double end) {
    // Must be set before performing, since tracePoint() reads the step's "outside" permission
    // through it.
    step_ = &step;
    try {
        stepKindOf(step.action).perform(*this, step.action, trace, end);
        return std::nullopt;
    } catch (const StepFailure& f) {
        // Only StepFailure becomes a reason; any other exception passes on to the caller.
        return f.reason;
    }
}

void StepRunner::feedFrame(double end) {
    if (move_) {
        Transform& t = camera().transform();
        // The share of the move done by the end of this frame: a move of 0.5 s started at 1.0
        // gives 0.5 at 1.25. The cap keeps the last frame from overshooting the target.
        const double k = move_->over > 0 ? std::min(1.0, (end - move_->start) / move_->over) : 1.0;
        t.setPosition(glm::mix(move_->fromPos, move_->toPos, static_cast<float>(k)));
        t.setRotation(glm::slerp(move_->fromRot, move_->toRot, static_cast<float>(k)));
        if (k >= 1.0) move_.reset();
    }
    feed_.feed(end);
}

Camera& StepRunner::camera() {
    Camera* c = Camera::main();
    if (!c && !engine_.cameras().empty()) c = engine_.cameras().front();
    if (!c) throw StepFailure{"the scene has no enabled camera"};
    return *c;
}

void StepRunner::moveCamera(const Vec3& position, const Quat& rotation, double end, double over) {
    Transform& t = camera().transform();
    // Dropping a move still under way matters here: otherwise the next feedFrame() would pull the
    // camera back onto the old path.
    if (over <= 0) {
        t.setPosition(position);
        t.setRotation(rotation);
        move_.reset();
        return;
    }
    // The move starts where this frame begins, so the frame already covers part of it: at 50 fps,
    // with `end` 2.0 and `over` 0.1, it starts at 1.98 and feedFrame(2.0) reaches 0.2 of the way.
    move_ =
        CameraMove{t.position(), t.rotation(), position, rotation, end - 1.0 / scenario_.fps, over};
}

void StepRunner::tracePoint(io::Json& trace, const Vec2& p, const char* what) {
    // Noted before the check, so the trace of a failed step still shows the point.
    trace[what] = {p.x, p.y};
    const Screen& screen = engine_.screen();
    // The far edges are outside: on a screen 1080 wide, 1079.5 is on it and 1080 is not.
    if (p.x >= 0 && p.y >= 0 && p.x < float(screen.width()) && p.y < float(screen.height())) {
        return;
    }
    if (!step_->outside) {
        throw StepFailure{"the point " + math::toString(p) + " is off the " +
                          std::to_string(screen.width()) + " x " + std::to_string(screen.height()) +
                          " screen (a step meant to land there says \"outside\": true)"};
    }
    trace["outside"] = true;
}

SceneObject& StepRunner::targetObject(const FieldTarget& target, io::Json& trace) {
    SceneObject* o = &referencedObject(target);
    if (!target.child.empty()) {
        Transform* child = o->transform().find(target.child);
        if (!child) throw StepFailure{o->path() + " has no child " + target.child};
        o = &child->gameObject();
    }
    trace["object"] = o->path();
    return *o;
}

Vec2 StepRunner::screenPoint(const std::variant<Vec2, FieldTarget>& where, io::Json& trace) {
    if (const auto* point = std::get_if<Vec2>(&where)) return *point;
    const auto& target = std::get<FieldTarget>(where);
    const SceneObject& o = targetObject(target, trace);
    return aimed([&] { return screenPointOf(o, camera(), target.point); });
}

Vec2 StepRunner::screenPosition(const std::variant<Vec2, ObjectPoint>& where, io::Json& trace) {
    const auto* at = std::get_if<ObjectPoint>(&where);
    if (!at) return std::get<Vec2>(where);
    SceneObject* o = findInLiveScenes(engine_, at->path);
    if (!o) throw StepFailure{"no object at " + at->path};
    trace["object"] = o->path();
    return screenPointOfLocal(*o, camera(), at->point);
}

std::vector<Component*> StepRunner::componentsOfType(const std::string& type) {
    std::vector<Component*> out;
    engine_.forEachObject(true, [&](const SceneObject& o) {
        for (const auto& c : o.components()) {
            // The name must match exactly, and destroyed components don't count towards a target's
            // index.
            if (!c->isDestroyed() && c->typeName() == type) out.push_back(c.get());
        }
        return true;
    });
    return out;
}

Component& StepRunner::componentAt(const FieldTarget& t) {
    const auto all = componentsOfType(t.component);
    // Indexes start at 0, so with two components index 2 fails.
    if (t.index >= static_cast<int>(all.size())) {
        throw StepFailure{"there is no " + t.component + " number " + std::to_string(t.index) +
                          " (the scene has " + std::to_string(all.size()) + ")"};
    }
    return *all[t.index];
}

io::Json StepRunner::readField(const Component& c, const std::string& field) {
    try {
        return io::getField(c, field);
    } catch (const std::invalid_argument& e) {
        throw StepFailure{e.what()};
    }
}

SceneObject& StepRunner::referencedObject(const FieldTarget& t) {
    Component& c = componentAt(t);
    const SceneObject* o = nullptr;
    try {
        o = io::referencedObject(c, t.field);
    } catch (const std::invalid_argument& e) {
        throw StepFailure{e.what()};
    }
    if (!o) {
        throw StepFailure{t.component + "." + t.field +
                          " does not refer to a scene object (it is " +
                          readField(c, t.field).dump() + ")"};
    }
    return const_cast<SceneObject&>(*o);
}

}  // namespace hw::app
