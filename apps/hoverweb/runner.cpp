#include "apps/hoverweb/runner.h"

#include "apps/hoverweb/input_feed.h"
#include "apps/hoverweb/input_modules.h"
#include "apps/hoverweb/platform_setup.h"
#include "apps/hoverweb/results_folder.h"
#include "apps/hoverweb/screen_point.h"
#include "apps/hoverweb/set_list.h"
#include "apps/hoverweb/site_server.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/scene_file.h"
#include "platform/io/state_dump.h"
#include "platform/render/debug_lines.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace hw::app {

namespace {

// A failed expectation or an input that could not be given.
struct StepFailure {
    std::string reason;
};

// Runs `aim`, whose std::invalid_argument says the target cannot be aimed at (a page point on
// an object without a page): the step fails with that reason.
template <class Aim>
auto aimed(Aim&& aim) {
    try {
        return aim();
    } catch (const std::invalid_argument& e) {
        throw StepFailure{e.what()};
    }
}

std::string formatSeconds(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", t);
    return buf;
}

// Components of a registered type in scene order, inactive objects included.
std::vector<Component*> componentsOfType(Engine& engine, const std::string& type) {
    std::vector<Component*> out;
    engine.forEachObject(true, [&](const SceneObject& o) {
        for (const auto& c : o.components()) {
            if (!c->isDestroyed() && c->typeName() == type) out.push_back(c.get());
        }
        return true;
    });
    return out;
}

Component& componentAt(Engine& engine, const FieldTarget& t) {
    const auto all = componentsOfType(engine, t.component);
    if (t.index >= static_cast<int>(all.size())) {
        throw StepFailure{"there is no " + t.component + " number " + std::to_string(t.index) +
                          " (the scene has " + std::to_string(all.size()) + ")"};
    }
    return *all[t.index];
}

io::Json readField(const Component& c, const std::string& field) {
    try {
        return io::getField(c, field);
    } catch (const std::invalid_argument& e) {
        throw StepFailure{e.what()};
    }
}

// The object a reference field points at: the reference itself, not its path, so the
// copies of one template under one parent (which share a path) each give their own.
SceneObject& referencedObject(Engine& engine, const FieldTarget& t) {
    Component& c = componentAt(engine, t);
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

bool jsonNear(const io::Json& actual, const io::Json& expected, double tol) {
    if (actual.is_number() && expected.is_number()) {
        return std::abs(actual.get<double>() - expected.get<double>()) <= tol;
    }
    if (actual.is_array() && expected.is_array() && actual.size() == expected.size()) {
        for (std::size_t i = 0; i < actual.size(); ++i) {
            if (!jsonNear(actual[i], expected[i], tol)) return false;
        }
        return true;
    }
    if (actual.is_object() && expected.is_object()) {
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            if (!actual.contains(it.key()) || !jsonNear(actual[it.key()], it.value(), tol)) {
                return false;
            }
        }
        return true;
    }
    return actual == expected;
}

class Runner {
public:
    Runner(Scenario scenario, const RunOptions& options)
        : scenario_(std::move(scenario)), options_(options) {}

    RunResult run() {
        prepareResultsFolder(options_.out, scenario_, resultFileNames(scenario_));
        engine_.log().setConsole(false);
        const Vec2i screen = options_.screen.value_or(scenario_.screen);
        engine_.screen().setSize(screen.x, screen.y);
        PlatformOptions platform;
        platform.web = options_.web.value_or(scenario_.web);
        platform.fallbackToSim = options_.fallbackToSim;
        platform.site = scenario_.site;
        platform.serverUrl = scenario_.serverUrl;
        platform.environment = scenario_.environment;
        platform.render = options_.render;
        platform.debugLines = scenario_.debugLines;
        platform.video = options_.video ? std::optional(options_.out / "video.mp4") : std::nullopt;
        // A scenario's downloads stay with its results, out of the user's download folder.
        platform.downloads = prepareDownloadsFolder(options_.out);
        platform.fps = scenario_.fps;
        platform.profile = options_.profile;
        platform_ = setUpPlatform(engine_, platform);

        io::loadScene(engine_, scenario_.scene);
        applySetList(engine_, scenario_);
        if (options_.stereo || scenario_.stereo) showInStereo(engine_);

        const double dt = 1.0 / scenario_.fps;
        const int frames = options_.frames.value_or(
            static_cast<int>(std::ceil(scenario_.duration() * scenario_.fps - 1e-9)));
        RunResult result;
        result.webBackend = platform_.webBackend;
        std::size_t next = 0;
        // A real browser loads and paints in wall-clock time: keep the simulated clock from
        // running ahead of it, so steps meet pages in the state a person would see.
        const bool realTime = platform_.webBackend == "chromium";
        const auto startedAt = std::chrono::steady_clock::now();
        for (int f = 0; f < frames && result.exitCode == 0; ++f) {
            const double end = (f + 1) * dt;
            std::vector<const Step*> checks;
            while (next < scenario_.steps.size() && scenario_.steps[next].at <= end + 1e-9) {
                const Step& s = scenario_.steps[next++];
                if (isCheck(s)) {
                    checks.push_back(&s);
                } else if (!apply(s, end, result)) {
                    break;
                }
            }
            if (result.exitCode != 0) break;
            feedFrame(end);
            if (realTime) {
                std::this_thread::sleep_until(
                    startedAt + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(end - dt)));
            }
            engine_.step(static_cast<float>(dt));
            mouseQueued_.reset();
            ++result.frames;
            for (const Step* s : checks) {
                if (s->within > 0) {
                    waiting_.push_back(s);
                } else if (!apply(*s, end, result)) {
                    break;
                }
            }
            if (result.exitCode == 0) retryWaitingChecks(end, result);
            if (options_.progress && (f % 10 == 0 || f + 1 == frames)) {
                std::fprintf(stderr, "\rframe %d/%d  %5.2f s", f + 1, frames, end);
            }
        }
        if (options_.progress) std::fprintf(stderr, "\n");
        if (result.exitCode == 0) failUnreachedChecks(next, result);
        // The run ends as the application would: what it keeps is saved.
        engine_.quit();
        const io::Json state = finish();
        // A pose or value that became NaN or infinite is a failure, whatever was checked.
        if (result.exitCode == 0) {
            if (auto where = io::findNonFinite(state)) {
                result.exitCode = 1;
                result.message = "the final state holds a number that is not finite: " + *where;
            }
        }
        return result;
    }

private:
    static bool isCheck(const Step& s) {
        return std::holds_alternative<ExpectAction>(s.action) ||
               std::holds_alternative<SnapshotAction>(s.action);
    }

    // A run cut short (--frames) never made the checks after its end; passing it would
    // report them as held. Each is traced as not reached, and the run fails naming them.
    void failUnreachedChecks(std::size_t next, RunResult& result) {
        std::vector<const Step*> missed = waiting_;
        for (std::size_t i = next; i < scenario_.steps.size(); ++i) {
            if (isCheck(scenario_.steps[i])) missed.push_back(&scenario_.steps[i]);
        }
        if (missed.empty()) return;
        constexpr std::size_t kNamed = 5;
        std::string names;
        for (std::size_t i = 0; i < missed.size(); ++i) {
            const Step& s = *missed[i];
            trace_.push_back(
                {{"step", s.jsonPath}, {"at", s.at}, {"ok", false}, {"reason", "not reached"}});
            if (i < kNamed) {
                names += (i ? ", " : "") + s.jsonPath + " at " + formatSeconds(s.at) + " s";
            }
        }
        if (missed.size() > kNamed)
            names += " and " + std::to_string(missed.size() - kNamed) + " more";
        result.exitCode = 1;
        result.message = "the run ended after " + std::to_string(result.frames) + " frames (" +
                         formatSeconds(result.frames / double(scenario_.fps)) + " s), before " +
                         std::to_string(missed.size()) +
                         (missed.size() == 1 ? " check: " : " checks: ") + names;
    }

    // Notes a screen point in the trace. A point off the screen touches nothing, so the step
    // fails unless it says "outside": true; then it is given as it is (the scene must cope
    // with it), and the trace says so.
    void tracePoint(io::Json& trace, const Vec2& p, const char* what = "position") {
        trace[what] = {p.x, p.y};
        const Screen& screen = engine_.screen();
        if (p.x >= 0 && p.y >= 0 && p.x < float(screen.width()) && p.y < float(screen.height())) {
            return;
        }
        if (!step_->outside) {
            throw StepFailure{"the point " + math::toString(p) + " is off the " +
                              std::to_string(screen.width()) + " x " +
                              std::to_string(screen.height()) +
                              " screen (a step meant to land there says \"outside\": true)"};
        }
        trace["outside"] = true;
    }

    Camera& camera() {
        Camera* c = Camera::main();
        if (!c && !engine_.cameras().empty()) c = engine_.cameras().front();
        if (!c) throw StepFailure{"the scene has no enabled camera"};
        return *c;
    }

    // Inputs that take more than one frame: camera moves and typed keys.
    void feedFrame(double end) {
        if (move_) {
            Transform& t = camera().transform();
            const double k =
                move_->over > 0 ? std::min(1.0, (end - move_->start) / move_->over) : 1.0;
            t.setPosition(glm::mix(move_->fromPos, move_->toPos, static_cast<float>(k)));
            t.setRotation(glm::slerp(move_->fromRot, move_->toRot, static_cast<float>(k)));
            if (k >= 1.0) move_.reset();
        }
        feed_.feed(end);
    }

    bool apply(const Step& step, double end, RunResult& result) {
        io::Json trace = stepTrace(step, end);
        if (const auto reason = attempt(step, trace, end)) {
            fail(step, trace, *reason, result);
            return false;
        }
        trace_.push_back(trace);
        return true;
    }

    // Checks that may wait are tried after every frame until they hold, and fail once their
    // time is up.
    void retryWaitingChecks(double end, RunResult& result) {
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            const Step& step = **it;
            io::Json trace = stepTrace(step, end);
            const auto reason = attempt(step, trace, end);
            if (!reason) {
                trace["waited"] = end - step.at;
                trace_.push_back(trace);
                it = waiting_.erase(it);
            } else if (end + 1e-9 >= step.at + step.within) {
                waiting_.erase(it);
                fail(step, trace,
                     *reason + " (still so after waiting " + formatSeconds(step.within) + " s)",
                     result);
                return;
            } else {
                ++it;
            }
        }
    }

    io::Json stepTrace(const Step& step, double end) const {
        return {{"t", end}, {"frame", engine_.time().frameCount}, {"step", step.jsonPath}};
    }

    // Runs the step; the reason when it fails.
    std::optional<std::string> attempt(const Step& step, io::Json& trace, double end) {
        step_ = &step;
        try {
            std::visit([&](const auto& a) { perform(a, trace, end); }, step.action);
            return std::nullopt;
        } catch (const StepFailure& f) {
            return f.reason;
        }
    }

    void fail(const Step& step, io::Json& trace, const std::string& reason, RunResult& result) {
        const std::size_t index = static_cast<std::size_t>(&step - scenario_.steps.data());
        trace["ok"] = false;
        trace["reason"] = reason;
        trace_.push_back(trace);
        result.exitCode = 1;
        result.message = "step " + std::to_string(index) + " (" + step.jsonPath + ") at " +
                         formatSeconds(step.at) + " s: " + reason;
    }

    void perform(const CameraAction& a, io::Json& trace, double end) {
        trace["kind"] = "camera";
        if (a.over > 0) trace["takes"] = std::ceil(a.over * scenario_.fps - 1e-9) / scenario_.fps;
        Transform& t = camera().transform();
        Quat rot = t.rotation();
        if (a.euler) rot = math::euler(*a.euler);
        if (a.lookAt) {
            Vec3 target;
            if (const auto* point = std::get_if<Vec3>(&*a.lookAt)) {
                target = *point;
            } else {
                const SceneObject& o = targetObject(std::get<FieldTarget>(*a.lookAt), trace);
                bool overlay = false;
                target = aimed([&] {
                    return drawnPointOf(o, std::get<FieldTarget>(*a.lookAt).point, overlay);
                });
                if (overlay) throw StepFailure{o.path() + " is on the screen, not in the room"};
            }
            if (!math::approxEqual(target, a.position))
                rot = math::lookRotation(target - a.position);
        }
        move_ = CameraMove{t.position(), t.rotation(), a.position, rot, end - 1.0 / scenario_.fps,
                           a.over};
        if (a.over <= 0) {
            t.setPosition(a.position);
            t.setRotation(rot);
            move_.reset();
        }
    }

    // The object a field target names (or its child), noted in the trace.
    SceneObject& targetObject(const FieldTarget& target, io::Json& trace) {
        SceneObject* o = &referencedObject(engine_, target);
        if (!target.child.empty()) {
            Transform* child = o->transform().find(target.child);
            if (!child) throw StepFailure{o->path() + " has no child " + target.child};
            o = &child->gameObject();
        }
        trace["object"] = o->path();
        return *o;
    }

    Vec2 screenPoint(const std::variant<Vec2, FieldTarget>& where, io::Json& trace) {
        if (const auto* point = std::get_if<Vec2>(&where)) return *point;
        const auto& target = std::get<FieldTarget>(where);
        const SceneObject& o = targetObject(target, trace);
        return aimed([&] { return screenPointOf(o, camera(), target.point); });
    }

    void perform(const TapAction& a, io::Json& trace, double) {
        trace["kind"] = "tap";
        const Vec2 p = screenPoint(a.where, trace);
        tracePoint(trace, p);
        engine_.input().queueTouch(0, TouchPhase::Began, p);
        engine_.input().queueTouch(0, TouchPhase::Ended, p);
    }

    void perform(const DragAction& a, io::Json& trace, double end) {
        trace["kind"] = "drag";
        const Vec2 p = screenPoint(a.from, trace);
        tracePoint(trace, p);
        trace["by"] = {a.by.x, a.by.y};
        // Pressed in this frame; moved in each later one until `over` has passed, and lifted.
        trace["takes"] =
            (1 + std::max(1.0, std::ceil(a.over * scenario_.fps - 1e-9))) / scenario_.fps;
        tracePoint(trace, p + a.by, "to");
        feed_.drag(p, a.by, end, a.over);
    }

    void perform(const TouchAction& a, io::Json& trace, double) {
        trace["kind"] = "touch";
        trace["phase"] = std::string(toString(a.phase));
        tracePoint(trace, a.position);
        engine_.input().queueTouch(a.finger, a.phase, a.position);
    }

    void perform(const MouseAction& a, io::Json& trace, double) {
        trace["kind"] = "mouse";
        std::optional<Vec2> p;
        if (a.position) p = screenPosition(*a.position, trace);
        // Moves in one frame add up: the second starts where the first put the pointer.
        if (a.by) p = mouseQueued_.value_or(engine_.input().mousePosition()) + *a.by;
        if (p) {
            tracePoint(trace, *p);
            engine_.input().queueMousePosition(*p);
            mouseQueued_ = p;
        }
        if (a.down) {
            engine_.input().queueMouseButton(a.button, *a.down);
            trace["button"] = a.button;
            trace["down"] = *a.down;
        }
    }

    // A screen point as given, or where a point of an object is drawn: by the main camera,
    // or on a screen-overlay canvas, where the object's space is already in screen pixels.
    Vec2 screenPosition(const std::variant<Vec2, ObjectPoint>& where, io::Json& trace) {
        const auto* at = std::get_if<ObjectPoint>(&where);
        if (!at) return std::get<Vec2>(where);
        SceneObject* o = findInLiveScenes(engine_, at->path);
        if (!o) throw StepFailure{"no object at " + at->path};
        trace["object"] = o->path();
        return screenPointOfLocal(*o, camera(), at->point);
    }

    void perform(const ScrollAction& a, io::Json& trace, double) {
        trace["kind"] = "scroll";
        trace["dy"] = a.dy;
        engine_.input().queueScroll({0, a.dy});
    }

    void perform(const KeysAction& a, io::Json& trace, double) {
        trace["kind"] = "keys";
        trace["keys"] = a.keys;
        // One frame per character; a named key is down for one frame and up in the next. Keys
        // of an earlier step still being typed go first.
        const double dt = 1.0 / scenario_.fps;
        if (feed_.waitingKeys() > 0) trace["waits"] = double(feed_.waitingKeys()) * dt;
        std::size_t frames = 0;
        for (const std::string& k : a.keys) frames += feed_.type(k);
        trace["takes"] = double(frames) * dt;
    }

    void perform(const KeyAction& a, io::Json& trace, double) {
        trace["kind"] = "key";
        trace["code"] = keyCodeName(a.code);
        trace["down"] = a.down;
        engine_.input().queueKey(a.code, a.down);
    }

    void perform(const ButtonAction& a, io::Json& trace, double) {
        trace["kind"] = "button";
        const bool down = a.kind != ButtonAction::Kind::Up;
        trace["button"] = a.kind == ButtonAction::Kind::Press ? "press" : down ? "down" : "up";
        engine_.input().queueMouseButton(0, down);
        // Down and up queued together arrive in two frames.
        if (a.kind == ButtonAction::Kind::Press) {
            engine_.input().queueMouseButton(0, false);
            trace["takes"] = 2.0 / scenario_.fps;
        }
    }

    void perform(const InputModuleAction& a, io::Json& trace, double) {
        trace["kind"] = "inputModule";
        try {
            trace["result"] =
                switchInputModule(engine_, a.gaze ? InputMode::Gaze : InputMode::Touch);
        } catch (const InputModuleError& e) {
            throw StepFailure{e.what()};
        }
    }

    void perform(const SnapshotAction& a, io::Json& trace, double) {
        trace["kind"] = "snapshot";
        trace["file"] = a.file;
        if (!platform_.snapshot) {
            trace["skipped"] = "no renderer";
            return;
        }
        std::string error;
        if (!platform_.snapshot(camera(), options_.out / a.file, error)) {
            throw StepFailure{"snapshot " + a.file + " failed: " + error};
        }
    }

    void perform(const ExpectAction& a, io::Json& trace, double) {
        trace["kind"] = "expect";
        std::visit([&](const auto& check) { expect(check, trace); }, a.check);
        trace["ok"] = true;
    }

    void expect(const FieldExpectation& e, io::Json& trace) {
        const Component& c = componentAt(engine_, e.target);
        const io::Json actual = readField(c, e.target.field);
        trace["actual"] = actual;
        const bool ok = e.near ? jsonNear(actual, e.equals, *e.near) : actual == e.equals;
        if (!ok) {
            throw StepFailure{"expected " + e.target.component + "[" +
                              std::to_string(e.target.index) + "]." + e.target.field +
                              (e.near ? " near " : " == ") + e.equals.dump() + ", got " +
                              actual.dump()};
        }
    }

    void expect(const CountExpectation& e, io::Json& trace) {
        const int n = static_cast<int>(componentsOfType(engine_, e.type).size());
        trace["actual"] = n;
        if (n != e.equals) {
            throw StepFailure{"expected " + std::to_string(e.equals) + " " + e.type + ", found " +
                              std::to_string(n)};
        }
    }

    void expect(const LogExpectation& e, io::Json& trace) {
        const int n = static_cast<int>(engine_.log().count(e.text));
        trace["actual"] = n;
        if (e.count && n != *e.count) {
            throw StepFailure{"expected the log line \"" + e.text + "\" " +
                              std::to_string(*e.count) + " times, found " + std::to_string(n)};
        }
        if (e.atLeast && n < *e.atLeast) {
            throw StepFailure{"expected the log line \"" + e.text + "\" at least " +
                              std::to_string(*e.atLeast) + " times, found " + std::to_string(n)};
        }
    }

    void expect(const DebugLineExpectation& e, io::Json& trace) {
        const render::DebugLines* lines = engine_.findService<render::DebugLines>();
        if (!lines) throw StepFailure{"the engine keeps no debug lines"};
        int n = 0;
        for (const render::DebugLine& l : lines->visible()) {
            const Vec4 d = glm::abs(l.color.toVec4() - (e.color ? e.color->toVec4() : Vec4(0)));
            if (!e.color || glm::all(glm::lessThanEqual(d, Vec4(kDebugLineColorTolerance)))) ++n;
        }
        trace["actual"] = n;
        std::string which = "debug lines";
        if (e.color) {
            char colour[96];
            std::snprintf(colour, sizeof colour, " of colour [%g, %g, %g, %g]", e.color->r,
                          e.color->g, e.color->b, e.color->a);
            which += colour;
        }
        if (e.count && n != *e.count) {
            throw StepFailure{"expected " + std::to_string(*e.count) + " " + which +
                              " in the frame, found " + std::to_string(n)};
        }
        if (e.atLeast && n < *e.atLeast) {
            throw StepFailure{"expected at least " + std::to_string(*e.atLeast) + " " + which +
                              " in the frame, found " + std::to_string(n)};
        }
    }

    void expect(const ObjectExpectation& e, io::Json& trace) {
        SceneObject* o = e.holder ? &componentAt(engine_, *e.holder).gameObject()
                                  : findInLiveScenes(engine_, e.path);
        if (!o) throw StepFailure{"no object at " + e.path};
        const Transform& t = o->transform();
        trace["actual"] = {
            {"active", o->activeInHierarchy()},
            {"position", io::Json::array({t.position().x, t.position().y, t.position().z})}};
        if (e.active && o->activeInHierarchy() != *e.active) {
            throw StepFailure{e.path + (*e.active ? " is not active" : " is active")};
        }
        auto checkVector = [&](const char* what, const Vec3& actual, const Vec3& expected) {
            if (glm::distance(actual, expected) <= e.near) return;
            throw StepFailure{e.path + " " + what + " is " + math::toString(actual) +
                              ", expected " + math::toString(expected)};
        };
        if (e.position) checkVector("position", t.position(), *e.position);
        if (e.scale) checkVector("scale", t.lossyScale(), *e.scale);
        if (e.rotation && math::angle(t.rotation(), math::euler(*e.rotation)) > e.near) {
            throw StepFailure{e.path + " rotation is " + math::toString(t.eulerAngles()) +
                              ", expected " + math::toString(*e.rotation)};
        }
    }

    void expect(const PixelExpectation& e, io::Json& trace) {
        const Vec2 p = screenPosition(e.where, trace);
        trace["position"] = {p.x, p.y};
        if (!platform_.picture) {
            trace["skipped"] = "no renderer";
            return;
        }
        const std::unique_ptr<render::Texture> picture = platform_.picture(camera());
        // Compared as floats first: a point far off the picture (an object behind the camera)
        // would not fit an int.
        if (!(p.x >= 0 && p.x < float(picture->width()) && p.y >= 0 &&
              p.y < float(picture->height()))) {
            throw StepFailure{"the pixel " + math::toString(p) + " is outside the " +
                              std::to_string(picture->width()) + " x " +
                              std::to_string(picture->height()) + " picture"};
        }
        const int x = static_cast<int>(std::floor(p.x));
        const int row = picture->height() - 1 - static_cast<int>(std::floor(p.y));
        const Color c = picture->getPixel(x, row);
        trace["actual"] = {c.r, c.g, c.b};
        const float off = std::max(
            {std::abs(c.r - e.color.r), std::abs(c.g - e.color.g), std::abs(c.b - e.color.b)});
        if (off > e.near) {
            std::ostringstream text;
            text << "the pixel " << math::toString(p) << " is (" << c.r << ", " << c.g << ", "
                 << c.b << "), expected (" << e.color.r << ", " << e.color.g << ", " << e.color.b
                 << ") within " << e.near;
            throw StepFailure{text.str()};
        }
    }

    // Writes the results and returns the final state.
    io::Json finish() {
        std::ofstream log(options_.out / "log.txt");
        for (const LogLine& l : engine_.log().lines()) {
            log << toString(l.level) << ": " << l.text << "\n";
        }
        std::ofstream trace(options_.out / "trace.jsonl");
        for (const auto& line : trace_) trace << line.dump() << "\n";
        io::Json state = {{"time", engine_.time().time},
                          {"frames", engine_.time().frameCount},
                          {"scenes", io::Json::array()}};
        for (Scene* s : engine_.liveScenes()) state["scenes"].push_back(io::dump(*s));
        std::ofstream(options_.out / "state.json") << state.dump(2) << "\n";
        if (platform_.finish) platform_.finish();
        return state;
    }

    struct CameraMove {
        Vec3 fromPos;
        Quat fromRot;
        Vec3 toPos;
        Quat toRot;
        double start;
        double over;
    };

    Scenario scenario_;
    RunOptions options_;
    Engine engine_;
    Platform platform_;
    std::optional<CameraMove> move_;
    InputFeed feed_{engine_.input()};
    // The pointer position queued for the coming frame, which relative moves start from.
    std::optional<Vec2> mouseQueued_;
    // The step being applied (its "outside" permission).
    const Step* step_ = nullptr;
    std::vector<io::Json> trace_;
    // Checks given time to hold that have not held yet, in the order they began.
    std::vector<const Step*> waiting_;
};

}  // namespace

RunResult runScenario(const std::filesystem::path& file, const RunOptions& options) {
    try {
        const io::JsonReader root = io::JsonReader::load(file);
        std::unique_ptr<SiteServer> server;
        Scenario scenario = parseScenarioAndServe(root, server);
        return Runner(std::move(scenario), options).run();
    } catch (const io::FileError& e) {
        return {2, e.what()};
    } catch (const PlatformError& e) {
        return {3, e.what()};
    } catch (const std::exception& e) {
        return {3, e.what()};
    }
}

}  // namespace hw::app
