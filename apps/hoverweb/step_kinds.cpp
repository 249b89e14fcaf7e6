#include "apps/hoverweb/step_kinds.h"

#include "apps/hoverweb/expectations.h"
#include "apps/hoverweb/input_modules.h"
#include "apps/hoverweb/scenario_values.h"
#include "apps/hoverweb/screen_point.h"
#include "apps/hoverweb/second_program.h"
#include "apps/hoverweb/step_runner.h"
#include "platform/engine/camera.h"
#include "platform/engine/key_string.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace hw::app {

namespace {

// A field target where a step aims at a control or object instead of a point.
FieldTarget readAim(const io::JsonReader& r, const Scenario& scenario) {
    r.expectOnly({"component", "index", "field", "child", "point"});
    return readTarget(r, *scenario.types);
}

// --- camera: moves the camera to a pose, at once or over some seconds ---

CameraAction readCamera(const io::JsonReader& r, const Scenario& scenario) {
    r.expectOnly({"position", "lookAt", "euler", "over"});
    CameraAction c;
    c.position = r.at("position").asVec3();
    if (auto l = r.find("lookAt")) {
        if (l->isObject()) {
            c.lookAt = readAim(*l, scenario);
        } else {
            c.lookAt = l->asVec3();
        }
    }
    if (auto e = r.find("euler")) c.euler = e->asVec3();
    if (c.lookAt && c.euler) r.fail("give \"lookAt\" or \"euler\", not both");
    if (auto over = r.find("over")) c.over = static_cast<float>(readSeconds(*over, true));
    return c;
}

void performCamera(StepRunner& run, const CameraAction& a, io::Json& trace, double end) {
    trace["kind"] = "camera";
    const float fps = run.scenario().fps;
    if (a.over > 0) trace["takes"] = std::ceil(a.over * fps - 1e-9) / fps;
    Quat rot = run.camera().transform().rotation();
    if (a.euler) rot = math::euler(*a.euler);
    if (a.lookAt) {
        Vec3 target;
        if (const auto* point = std::get_if<Vec3>(&*a.lookAt)) {
            target = *point;
        } else {
            const auto& aim = std::get<FieldTarget>(*a.lookAt);
            const SceneObject& o = run.targetObject(aim, trace);
            bool overlay = false;
            target = aimed([&] { return drawnPointOf(o, aim.point, overlay); });
            if (overlay) throw StepFailure{o.path() + " is on the screen, not in the room"};
        }
        if (!math::approxEqual(target, a.position)) rot = math::lookRotation(target - a.position);
    }
    run.moveCamera(a.position, rot, end, a.over);
}

// --- tap: a finger pressed and lifted on a point or a control ---

TapAction readTap(const io::JsonReader& r, const Scenario& scenario) {
    if (r.isArray()) return TapAction{r.asVec2()};
    if (r.isObject()) return TapAction{readAim(r, scenario)};
    r.expected("[x, y] or {\"component\", \"index\", \"field\"}");
}

void performTap(StepRunner& run, const TapAction& a, io::Json& trace, double) {
    trace["kind"] = "tap";
    const Vec2 p = run.screenPoint(a.where, trace);
    run.tracePoint(trace, p);
    run.engine().input().queueTouch(0, TouchPhase::Began, p);
    run.engine().input().queueTouch(0, TouchPhase::Ended, p);
}

// --- drag: a finger pressed, moved by some pixels over some seconds, and lifted ---

DragAction readDrag(const io::JsonReader& r, const Scenario& scenario) {
    r.expectOnly({"from", "by", "over"});
    const io::JsonReader from = r.at("from");
    DragAction d;
    if (from.isArray()) {
        d.from = from.asVec2();
    } else {
        d.from = readAim(from, scenario);
    }
    d.by = r.at("by").asVec2();
    if (auto over = r.find("over")) d.over = static_cast<float>(readSeconds(*over, true));
    return d;
}

void performDrag(StepRunner& run, const DragAction& a, io::Json& trace, double end) {
    trace["kind"] = "drag";
    const Vec2 p = run.screenPoint(a.from, trace);
    run.tracePoint(trace, p);
    trace["by"] = {a.by.x, a.by.y};
    // Pressed in this frame; moved in each later one until `over` has passed, and lifted.
    const float fps = run.scenario().fps;
    trace["takes"] = (1 + std::max(1.0, std::ceil(a.over * fps - 1e-9))) / fps;
    run.tracePoint(trace, p + a.by, "to");
    run.feed().drag(p, a.by, end, a.over);
}

// --- touch: one touch phase of one finger ---

TouchPhase readPhase(const io::JsonReader& r) {
    const std::string p = r.asString();
    if (p == "began") return TouchPhase::Began;
    if (p == "moved") return TouchPhase::Moved;
    if (p == "stationary") return TouchPhase::Stationary;
    if (p == "ended") return TouchPhase::Ended;
    if (p == "canceled") return TouchPhase::Canceled;
    r.expected("\"began\", \"moved\", \"ended\" or \"canceled\"");
}

TouchAction readTouch(const io::JsonReader& r, const Scenario&) {
    r.expectOnly({"phase", "position", "finger"});
    return TouchAction{readPhase(r.at("phase")), r.at("position").asVec2(), r.get("finger", 0)};
}

void performTouch(StepRunner& run, const TouchAction& a, io::Json& trace, double) {
    trace["kind"] = "touch";
    trace["phase"] = std::string(toString(a.phase));
    run.tracePoint(trace, a.position);
    run.engine().input().queueTouch(a.finger, a.phase, a.position);
}

// --- mouse: the pointer moved to a point or by some pixels, a button pressed or released ---

MouseAction readMouse(const io::JsonReader& r, const Scenario&) {
    r.expectOnly({"position", "by", "button", "down"});
    MouseAction m;
    if (auto p = r.find("position")) m.position = readPointerPosition(*p);
    if (auto b = r.find("by")) m.by = b->asVec2();
    if (m.position && m.by) r.fail("give \"position\" or \"by\", not both");
    m.button = r.get("button", 0);
    if (m.button < 0 || m.button > 2) r.at("button").expected("a mouse button 0, 1 or 2");
    if (auto d = r.find("down")) m.down = d->asBool();
    return m;
}

void performMouse(StepRunner& run, const MouseAction& a, io::Json& trace, double) {
    trace["kind"] = "mouse";
    Input& input = run.engine().input();
    std::optional<Vec2> p;
    if (a.position) p = run.screenPosition(*a.position, trace);
    // Moves in one frame add up: the second starts where the first put the pointer.
    if (a.by) p = run.mouseQueued().value_or(input.mousePosition()) + *a.by;
    if (p) {
        run.tracePoint(trace, *p);
        input.queueMousePosition(*p);
        run.mouseQueued() = p;
    }
    if (a.down) {
        input.queueMouseButton(a.button, *a.down);
        trace["button"] = a.button;
        trace["down"] = *a.down;
    }
}

// --- scroll: the wheel turned by some lines ---

ScrollAction readScroll(const io::JsonReader& r, const Scenario&) {
    return ScrollAction{r.asFloat()};
}

void performScroll(StepRunner& run, const ScrollAction& a, io::Json& trace, double) {
    trace["kind"] = "scroll";
    trace["dy"] = a.dy;
    run.engine().input().queueScroll({0, a.dy});
}

// --- keys: text typed on the hardware keyboard, one key per frame ---

KeysAction readKeys(const io::JsonReader& r, const Scenario&) {
    try {
        return KeysAction{parseKeys(r.asString())};
    } catch (const std::invalid_argument& e) {
        r.fail(e.what());
    }
}

void performKeys(StepRunner& run, const KeysAction& a, io::Json& trace, double) {
    trace["kind"] = "keys";
    trace["keys"] = a.keys;
    // One frame per character; a named key is down for one frame and up in the next. Keys
    // of an earlier step still being typed go first.
    const double dt = 1.0 / run.scenario().fps;
    InputFeed& feed = run.feed();
    if (feed.waitingKeys() > 0) trace["waits"] = double(feed.waitingKeys()) * dt;
    std::size_t frames = 0;
    for (const std::string& k : a.keys) frames += feed.type(k);
    trace["takes"] = double(frames) * dt;
}

// --- key: one key pressed or released ---

KeyAction readKey(const io::JsonReader& r, const Scenario&) {
    r.expectOnly({"code", "down"});
    const io::JsonReader code = r.at("code");
    std::optional<KeyCode> k = code.isNumber() ? keyCodeFromName(std::to_string(code.asInt()))
                                               : keyCodeFromName(code.asString());
    if (!k) code.expected("a key name such as \"W\" or \"LeftControl\", or a key number");
    return KeyAction{*k, r.get("down", true)};
}

void performKey(StepRunner& run, const KeyAction& a, io::Json& trace, double) {
    trace["kind"] = "key";
    trace["code"] = keyCodeName(a.code);
    trace["down"] = a.down;
    run.engine().input().queueKey(a.code, a.down);
}

// --- button: the primary button without a screen position (a viewer's button) ---

ButtonAction readButton(const io::JsonReader& r, const Scenario&) {
    const std::string kind = r.asString();
    if (kind == "down") return ButtonAction{ButtonAction::Kind::Down};
    if (kind == "up") return ButtonAction{ButtonAction::Kind::Up};
    if (kind == "press") return ButtonAction{ButtonAction::Kind::Press};
    r.expected("\"down\", \"up\" or \"press\"");
}

void performButton(StepRunner& run, const ButtonAction& a, io::Json& trace, double) {
    trace["kind"] = "button";
    const bool down = a.kind != ButtonAction::Kind::Up;
    trace["button"] = a.kind == ButtonAction::Kind::Press ? "press" : down ? "down" : "up";
    Input& input = run.engine().input();
    input.queueMouseButton(0, down);
    // Down and up queued together arrive in two frames.
    if (a.kind == ButtonAction::Kind::Press) {
        input.queueMouseButton(0, false);
        trace["takes"] = 2.0 / run.scenario().fps;
    }
}

// --- inputModule: the touch or the gaze input module from the next frame on ---

InputModuleAction readInputModule(const io::JsonReader& r, const Scenario&) {
    const std::string module = r.asString();
    if (module != "gaze" && module != "touch") r.expected("\"gaze\" or \"touch\"");
    return InputModuleAction{module == "gaze"};
}

void performInputModule(StepRunner& run, const InputModuleAction& a, io::Json& trace, double) {
    trace["kind"] = "inputModule";
    try {
        trace["result"] =
            switchInputModule(run.engine(), a.gaze ? InputMode::Gaze : InputMode::Touch);
    } catch (const InputModuleError& e) {
        throw StepFailure{e.what()};
    }
}

// --- snapshot: the main camera's picture saved with the results ---

SnapshotAction readSnapshot(const io::JsonReader& r, const Scenario&) {
    std::string file = r.asString();
    // A plain name only: no folders, no hidden or parent names, no control characters
    // (a NUL would cut the name short when the file is made).
    const bool plain =
        std::none_of(
            file.begin(), file.end(),
            [](char c) { return c == '/' || c == '\\' || (unsigned char)c < 0x20 || c == 0x7f; }) &&
        !file.starts_with('.');
    if (!plain || file.size() < 5 || !file.ends_with(".png")) {
        r.expected("a plain file name ending in .png, without folders");
    }
    return SnapshotAction{file};
}

void performSnapshot(StepRunner& run, const SnapshotAction& a, io::Json& trace, double) {
    trace["kind"] = "snapshot";
    trace["file"] = a.file;
    if (!run.platform().snapshot) {
        trace["skipped"] = "no renderer";
        return;
    }
    std::string error;
    if (!run.platform().snapshot(run.camera(), run.out() / a.file, error)) {
        throw StepFailure{"snapshot " + a.file + " failed: " + error};
    }
}

// --- program: this program started a second time, and how it ended ---

ProgramAction readProgram(const io::JsonReader& r, const Scenario&) {
    r.expectOnly({"args", "exitCode", "output"});
    ProgramAction program;
    for (const auto& arg : r.at("args").items()) program.args.push_back(arg.asString());
    program.exitCode = r.get("exitCode", 0);
    program.output = r.get("output", std::string());
    return program;
}

void replaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

void performProgram(StepRunner& run, const ProgramAction& a, io::Json& trace, double) {
    trace["kind"] = "program";
    std::vector<std::string> args;
    for (std::string arg : a.args) {
        replaceAll(arg, "${PROFILE}", run.profileFolder().string());
        replaceAll(arg, "${OUT}", std::filesystem::absolute(run.out()).string());
        args.push_back(std::move(arg));
    }
    trace["args"] = args;
    const ProgramResult ran = runThisProgram(args, run.scenario().file.parent_path());
    trace["exitCode"] = ran.exitCode;
    trace["output"] = ran.output;
    if (!ran.error.empty()) throw StepFailure{"the program failed: " + ran.error};
    if (ran.exitCode != a.exitCode) {
        throw StepFailure{"the program exited with " + std::to_string(ran.exitCode) +
                          ", expected " + std::to_string(a.exitCode) + "; it said: " + ran.output};
    }
    if (ran.output.find(a.output) == std::string::npos) {
        throw StepFailure{"the program's output lacks " + io::quotedText(a.output) +
                          "; it said: " + ran.output};
    }
}

// --- expect: a check of the frame just run (expectations.h) ---

void performExpect(StepRunner& run, const ExpectAction& a, io::Json& trace, double) {
    trace["kind"] = "expect";
    check(run, a, trace);
    trace["ok"] = true;
}

// The alternative of Action that A is.
template <class A, std::size_t I = 0>
constexpr std::size_t actionIndex() {
    if constexpr (std::is_same_v<std::variant_alternative_t<I, Action>, A>) {
        return I;
    } else {
        return actionIndex<A, I + 1>();
    }
}

// The table's entry of one kind, its reader and performer typed by its Action.
template <class A, A (*Read)(const io::JsonReader&, const Scenario&),
          void (*Perform)(StepRunner&, const A&, io::Json&, double)>
constexpr StepKind kind(std::string_view name, StepKind flags = {}) {
    flags.name = name;
    flags.action = actionIndex<A>();
    flags.read = [](const io::JsonReader& value, const Scenario& scenario) -> Action {
        return Read(value, scenario);
    };
    flags.perform = [](StepRunner& run, const Action& action, io::Json& trace, double end) {
        Perform(run, std::get<A>(action), trace, end);
    };
    return flags;
}

// In the order of the Action alternatives (checked below), which is the order the names
// are listed in messages.
constexpr std::array kKinds = {
    kind<CameraAction, readCamera, performCamera>("camera"),
    kind<TapAction, readTap, performTap>("tap", {.pointer = true}),
    kind<DragAction, readDrag, performDrag>("drag", {.pointer = true}),
    kind<TouchAction, readTouch, performTouch>("touch", {.pointer = true}),
    kind<MouseAction, readMouse, performMouse>("mouse", {.pointer = true}),
    kind<ScrollAction, readScroll, performScroll>("scroll"),
    kind<KeysAction, readKeys, performKeys>("keys"),
    kind<KeyAction, readKey, performKey>("key"),
    kind<ButtonAction, readButton, performButton>("button"),
    kind<InputModuleAction, readInputModule, performInputModule>("inputModule"),
    kind<SnapshotAction, readSnapshot, performSnapshot>("snapshot", {.check = true}),
    kind<ProgramAction, readProgram, performProgram>("program", {.check = true}),
    kind<ExpectAction, readExpect, performExpect>("expect", {.check = true, .waits = true}),
};
static_assert(kKinds.size() == std::variant_size_v<Action>, "one kind per Action");
static_assert(
    [] {
        for (std::size_t i = 0; i < kKinds.size(); ++i) {
            if (kKinds[i].action != i) return false;
        }
        return true;
    }(),
    "the kinds are listed in the order of the Action alternatives");

}  // namespace

const StepKind* findStepKind(std::string_view name) {
    const auto it = std::find_if(kKinds.begin(), kKinds.end(),
                                 [&](const StepKind& k) { return k.name == name; });
    return it == kKinds.end() ? nullptr : &*it;
}

const StepKind& stepKindOf(const Action& action) {
    return kKinds[action.index()];
}

std::string stepKindNames() {
    std::string out;
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        out += (i == 0 ? "" : i + 1 == kKinds.size() ? " or " : ", ") + std::string(kKinds[i].name);
    }
    return out;
}

}  // namespace hw::app
