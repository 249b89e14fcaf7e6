#include "apps/hoverweb/scenario.h"

#include "platform/engine/key_string.h"
#include "platform/io/type_registry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace hw::app {

namespace {

// Seconds from 0 (or above 0) to kMaxScenarioSeconds.
double readSeconds(const io::JsonReader& r, bool zeroAllowed) {
    const double t = r.asDouble();
    if (!(zeroAllowed ? t >= 0 : t > 0) || t > kMaxScenarioSeconds) {
        r.expected(std::string(zeroAllowed ? "seconds from 0" : "seconds above 0") + " to " +
                   std::to_string(static_cast<int>(kMaxScenarioSeconds)));
    }
    return t;
}

std::string describeSeconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", t);
    return text;
}

io::Json substituteServer(const io::Json& v, const std::string& server) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (!server.empty()) {
            for (std::size_t pos = 0; (pos = s.find("${SERVER}", pos)) != std::string::npos;) {
                s.replace(pos, 9, server);
                pos += server.size();
            }
        }
        return s;
    }
    if (v.is_array()) {
        io::Json out = io::Json::array();
        for (const auto& e : v) out.push_back(substituteServer(e, server));
        return out;
    }
    if (v.is_object()) {
        io::Json out = io::Json::object();
        for (auto it = v.begin(); it != v.end(); ++it)
            out[it.key()] = substituteServer(it.value(), server);
        return out;
    }
    return v;
}

}  // namespace

io::JsonReader withServer(const io::JsonReader& original, const std::string& serverUrl) {
    auto doc = std::make_shared<const io::Json>(substituteServer(original.json(), serverUrl));
    return io::JsonReader(doc, doc.get(), original.file(), "");
}

namespace {

// A registered component type, named as scene files name it; anything else is refused where
// it stands, as a scene file's component record would be.
const io::TypeInfo& readComponentType(const io::JsonReader& r) {
    const std::string name = r.asString();
    const io::TypeInfo* type = io::registry::findType(name);
    if (!type || !type->isComponent()) {
        const std::string guess = io::registry::closestComponentType(name);
        r.fail("unknown component type " + io::quotedText(name) +
               (guess.empty() ? "" : " (did you mean " + guess + "?)"));
    }
    return *type;
}

FieldTarget readTarget(const io::JsonReader& r) {
    FieldTarget t;
    const io::TypeInfo& type = readComponentType(r.at("component"));
    t.component = type.name();
    t.index = r.get("index", 0);
    if (t.index < 0) r.at("index").expected("an index of 0 or more");
    const io::JsonReader field = r.at("field");
    t.field = field.asString();
    // "enabled" is every behaviour's switch, which no type lists; on a component that is no
    // behaviour the step says so when it runs.
    if (t.field != "enabled" && !type.field(t.field)) {
        field.fail("unknown field \"" + t.field + "\" of " + type.name() +
                   " (fields: " + type.fieldList() + ")");
    }
    t.child = r.get("child", "");
    if (auto p = r.find("point")) {
        t.point = p->asVec2();
        if (t.point->x < 0 || t.point->x > 1 || t.point->y < 0 || t.point->y > 1) {
            p->expected("[u, v] from 0 to 1");
        }
    }
    return t;
}

TouchPhase readPhase(const io::JsonReader& r) {
    const std::string p = r.asString();
    if (p == "began") return TouchPhase::Began;
    if (p == "moved") return TouchPhase::Moved;
    if (p == "stationary") return TouchPhase::Stationary;
    if (p == "ended") return TouchPhase::Ended;
    if (p == "canceled") return TouchPhase::Canceled;
    r.expected("\"began\", \"moved\", \"ended\" or \"canceled\"");
}

// A screen point [x, y], or {"object": path, "point": [x, y, z]}.
std::variant<Vec2, ObjectPoint> readPointerPosition(const io::JsonReader& p) {
    if (!p.isObject()) return p.asVec2();
    p.expectOnly({"object", "point"});
    return ObjectPoint{p.at("object").asString(),
                       p.has("point") ? p.at("point").asVec3() : Vec3(0)};
}

// Where a pixel check looks: a screen point within the range of whole pixels, or an object's
// point (placed on the picture when the check runs).
std::variant<Vec2, ObjectPoint> readPixelPosition(const io::JsonReader& p) {
    auto where = readPointerPosition(p);
    if (const auto* point = std::get_if<Vec2>(&where)) {
        for (int i = 0; i < 2; ++i) {
            if (std::abs((*point)[i]) < 2147483648.0f) continue;
            (p.isArray() ? p.at(std::size_t(i)) : p.at(i ? "y" : "x"))
                .expected("a pixel coordinate within the range of whole pixels (below 2^31)");
        }
    }
    return where;
}

// The colour a pixel check expects: pictures hold channels from 0 to 1 only, so a colour
// outside that range could never match.
Color readPixelColor(const io::JsonReader& r) {
    const Color c = r.asColor();
    const Vec4 channels = c.toVec4();
    for (int i = 0; i < 4; ++i) {
        if (channels[i] >= 0 && channels[i] <= 1) continue;
        (r.isArray() ? r.at(std::size_t(i)) : r).expected("a colour with channels from 0 to 1");
    }
    return c;
}

// A count of things found: "count" exactly or "atLeast"; one of them is required.
void readCount(const io::JsonReader& r, const char* what, std::optional<int>& count,
               std::optional<int>& atLeast) {
    if (auto c = r.find("count")) count = c->asInt();
    if (auto a = r.find("atLeast")) atLeast = a->asInt();
    if (!count && !atLeast) r.fail(std::string(what) + " needs \"count\" or \"atLeast\"");
}

ExpectAction readExpect(const io::JsonReader& r, bool debugLines) {
    if (r.has("component")) {
        r.expectOnly({"component", "index", "field", "equals", "near"});
        FieldExpectation f{readTarget(r), r.at("equals").json(), std::nullopt};
        if (auto n = r.find("near")) {
            f.near = n->asDouble();
            if (*f.near < 0) n->expected("a tolerance of 0 or more");
        }
        return {f};
    }
    if (r.has("log")) {
        r.expectOnly({"log", "count", "atLeast"});
        LogExpectation l{r.at("log").asString()};
        readCount(r, "a log expectation", l.count, l.atLeast);
        return {l};
    }
    if (r.has("debugLines")) {
        r.expectOnly({"debugLines", "count", "atLeast"});
        const io::JsonReader which = r.at("debugLines");
        DebugLineExpectation d;
        if (which.isArray()) {
            d.color = which.asColor();
        } else if (!which.isString() || which.asString() != "any") {
            which.expected("\"any\" or a colour [r, g, b, a]");
        }
        readCount(r, "a debug-line expectation", d.count, d.atLeast);
        // Without the switch nothing keeps the lines, and the check could only fail.
        if (!debugLines) {
            r.fail(
                "debug lines are off in this scenario: set \"debugLines\": true at the top "
                "level");
        }
        return {d};
    }
    if (r.has("count")) {
        r.expectOnly({"count", "equals"});
        return {CountExpectation{readComponentType(r.at("count")).name(), r.at("equals").asInt()}};
    }
    if (r.has("object")) {
        r.expectOnly({"object", "active", "position", "rotation", "scale", "near"});
        ObjectExpectation o;
        if (const io::JsonReader object = r.at("object"); object.isObject()) {
            object.expectOnly({"component", "index"});
            FieldTarget holder;
            holder.component = readComponentType(object.at("component")).name();
            holder.index = object.get("index", 0);
            if (holder.index < 0) object.at("index").expected("an index of 0 or more");
            o.path = holder.component + " " + std::to_string(holder.index);
            o.holder = holder;
        } else {
            o.path = object.asString();
        }
        if (auto a = r.find("active")) o.active = a->asBool();
        if (auto p = r.find("position")) o.position = p->asVec3();
        if (auto q = r.find("rotation")) o.rotation = q->asVec3();
        if (auto v = r.find("scale")) o.scale = v->asVec3();
        if (auto n = r.find("near")) {
            o.near = n->asDouble();
            if (o.near < 0) n->expected("a tolerance of 0 or more");
        }
        if (!o.active && !o.position && !o.rotation && !o.scale) {
            r.fail(
                "an object expectation needs \"active\", \"position\", \"rotation\" or "
                "\"scale\"");
        }
        return {o};
    }
    if (r.has("pixel")) {
        r.expectOnly({"pixel", "color", "near"});
        PixelExpectation p{readPixelPosition(r.at("pixel")), readPixelColor(r.at("color"))};
        if (auto n = r.find("near")) {
            p.near = n->asDouble();
            if (p.near < 0) n->expected("a tolerance of 0 or more");
        }
        return {p};
    }
    r.fail(
        "expected one of \"component\", \"count\", \"log\", \"object\", \"debugLines\" "
        "or \"pixel\"");
}

Action readAction(const io::JsonReader& step, bool debugLines) {
    static const std::array<std::string_view, 12> kActions = {
        "camera", "tap", "drag",   "touch",       "mouse",    "scroll",
        "keys",   "key", "button", "inputModule", "snapshot", "expect"};
    std::optional<std::string> name;
    for (const auto& [key, value] : step.members()) {
        if (key == "at" || key == "within" || key == "outside") continue;
        if (std::find(kActions.begin(), kActions.end(), key) == kActions.end()) {
            value.fail("unknown action \"" + key +
                       "\" (expected camera, tap, drag, touch, mouse, scroll, keys, key, "
                       "button, inputModule, snapshot or expect)");
        }
        if (name) value.fail("a step has one action; it already has \"" + *name + "\"");
        name = key;
    }
    if (!name) step.fail("a step needs an action besides \"at\"");
    const io::JsonReader r = step.at(*name);
    if (*name == "camera") {
        r.expectOnly({"position", "lookAt", "euler", "over"});
        CameraAction c;
        c.position = r.at("position").asVec3();
        if (auto l = r.find("lookAt")) {
            if (l->isObject()) {
                l->expectOnly({"component", "index", "field", "child", "point"});
                c.lookAt = readTarget(*l);
            } else {
                c.lookAt = l->asVec3();
            }
        }
        if (auto e = r.find("euler")) c.euler = e->asVec3();
        if (c.lookAt && c.euler) r.fail("give \"lookAt\" or \"euler\", not both");
        if (auto over = r.find("over")) c.over = static_cast<float>(readSeconds(*over, true));
        return c;
    }
    if (*name == "tap") {
        if (r.isArray()) return TapAction{r.asVec2()};
        if (r.isObject()) {
            r.expectOnly({"component", "index", "field", "child", "point"});
            return TapAction{readTarget(r)};
        }
        r.expected("[x, y] or {\"component\", \"index\", \"field\"}");
    }
    if (*name == "drag") {
        r.expectOnly({"from", "by", "over"});
        const io::JsonReader from = r.at("from");
        DragAction d;
        if (from.isArray()) {
            d.from = from.asVec2();
        } else {
            from.expectOnly({"component", "index", "field", "child", "point"});
            d.from = readTarget(from);
        }
        d.by = r.at("by").asVec2();
        if (auto over = r.find("over")) d.over = static_cast<float>(readSeconds(*over, true));
        return d;
    }
    if (*name == "touch") {
        r.expectOnly({"phase", "position", "finger"});
        return TouchAction{readPhase(r.at("phase")), r.at("position").asVec2(), r.get("finger", 0)};
    }
    if (*name == "mouse") {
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
    if (*name == "scroll") return ScrollAction{r.asFloat()};
    if (*name == "keys") {
        try {
            return KeysAction{parseKeys(r.asString())};
        } catch (const std::invalid_argument& e) {
            r.fail(e.what());
        }
    }
    if (*name == "key") {
        r.expectOnly({"code", "down"});
        const io::JsonReader code = r.at("code");
        std::optional<KeyCode> k = code.isNumber() ? keyCodeFromName(std::to_string(code.asInt()))
                                                   : keyCodeFromName(code.asString());
        if (!k) code.expected("a key name such as \"W\" or \"LeftControl\", or a key number");
        return KeyAction{*k, r.get("down", true)};
    }
    if (*name == "button") {
        const std::string kind = r.asString();
        if (kind == "down") return ButtonAction{ButtonAction::Kind::Down};
        if (kind == "up") return ButtonAction{ButtonAction::Kind::Up};
        if (kind == "press") return ButtonAction{ButtonAction::Kind::Press};
        r.expected("\"down\", \"up\" or \"press\"");
    }
    if (*name == "inputModule") {
        const std::string module = r.asString();
        if (module != "gaze" && module != "touch") r.expected("\"gaze\" or \"touch\"");
        return InputModuleAction{module == "gaze"};
    }
    if (*name == "snapshot") {
        std::string file = r.asString();
        // A plain name only: no folders, no hidden or parent names, no control characters
        // (a NUL would cut the name short when the file is made).
        const bool plain =
            std::none_of(file.begin(), file.end(),
                         [](char c) {
                             return c == '/' || c == '\\' || (unsigned char)c < 0x20 || c == 0x7f;
                         }) &&
            !file.starts_with('.');
        if (!plain || file.size() < 5 || !file.ends_with(".png")) {
            r.expected("a plain file name ending in .png, without folders");
        }
        return SnapshotAction{file};
    }
    return readExpect(r, debugLines);
}

bool isPointerAction(const Action& a) {
    return std::holds_alternative<TapAction>(a) || std::holds_alternative<DragAction>(a) ||
           std::holds_alternative<TouchAction>(a) || std::holds_alternative<MouseAction>(a);
}

// The folder to serve.
std::optional<std::filesystem::path> readServeFolder(const io::JsonReader& root) {
    auto s = root.find("serve");
    if (!s) return std::nullopt;
    const auto folder = root.resolvePath(s->asString());
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) s->fail("not a folder: " + folder.string());
    return folder;
}

}  // namespace

std::vector<std::string> parseKeys(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '{' || c == '}') {
            if (i + 1 < text.size() && text[i + 1] == c) {  // "{{" and "}}" are literal braces
                out.emplace_back(1, c);
                i += 2;
                continue;
            }
            if (c == '}') throw std::invalid_argument("unbalanced \"}\" in keys (write \"}}\")");
            const auto close = text.find('}', i);
            if (close == std::string_view::npos) {
                throw std::invalid_argument("unbalanced \"{\" in keys (write \"{{\")");
            }
            const std::string_view name = text.substr(i + 1, close - i - 1);
            if (!isNamedKey(name)) {
                throw std::invalid_argument("unknown key {" + std::string(name) +
                                            "} (named keys: Enter, Backspace, Tab, Escape, "
                                            "Delete, ArrowLeft, ArrowRight, ArrowUp, ArrowDown, "
                                            "Home, End)");
            }
            out.emplace_back(name);
            i = close + 1;
            continue;
        }
        // One UTF-8 character.
        std::size_t len = 1;
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0xF0) {
            len = 4;
        } else if (u >= 0xE0) {
            len = 3;
        } else if (u >= 0xC0) {
            len = 2;
        }
        out.emplace_back(text.substr(i, std::min(len, text.size() - i)));
        i += len;
    }
    return out;
}

double Scenario::duration() const {
    if (until) return *until;
    double last = 0;
    for (const auto& s : steps) last = std::max(last, s.at + s.within);
    return last + 1.0 / fps;
}

Scenario parseScenario(const io::JsonReader& original, const std::string& serverUrl) {
    const io::JsonReader root = withServer(original, serverUrl);
    root.expectOnly({"scene", "environment", "site", "web", "screen", "fps", "until", "serve",
                     "debugLines", "stereo", "set", "steps", "description"});
    Scenario s;
    s.file = root.file();
    s.scene = root.resolvePath(root.at("scene").asString());
    if (auto e = root.find("environment")) s.environment = root.resolvePath(e->asString());
    if (auto e = root.find("site")) s.site = root.resolvePath(e->asString());
    s.web = root.get("web", "sim");
    if (s.web != "sim" && s.web != "chromium") root.at("web").expected("\"sim\" or \"chromium\"");
    if (auto sc = root.find("screen")) {
        const Vec2 v = sc->asVec2();
        // The message names the part that is wrong: "screen[1]: expected a screen height ...".
        for (int i = 0; i < 2; ++i) {
            if (v[i] >= 1 && v[i] <= 8192 && v[i] == std::floor(v[i])) continue;
            const io::JsonReader part =
                sc->isArray() ? sc->at(std::size_t(i)) : sc->at(i ? "y" : "x");
            part.expected(std::string("a screen ") + (i ? "height" : "width") +
                          " in whole pixels from 1 to 8192");
        }
        s.screen = Vec2i(int(v.x), int(v.y));
    }
    s.fps = root.get("fps", 60.0f);
    if (!(s.fps >= 1 && s.fps <= 1000)) root.at("fps").expected("frames per second from 1 to 1000");
    if (auto u = root.find("until")) s.until = readSeconds(*u, false);
    s.serve = readServeFolder(root);
    if (s.serve) s.serverUrl = serverUrl;
    if (auto d = root.find("debugLines")) s.debugLines = d->asBool();
    if (auto d = root.find("stereo")) s.stereo = d->asBool();
    if (auto set = root.find("set")) {
        for (const auto& e : set->items()) {
            e.expectOnly({"target", "component", "field", "value"});
            s.set.push_back({e.at("target").asString(), e.at("component").asString(),
                             e.at("field").asString(), e.at("value").json(), e.path()});
        }
    }
    if (auto steps = root.find("steps")) {
        for (const auto& step : steps->items()) {
            const double at = readSeconds(step.at("at"), true);
            // A step past the end would never run, and its checks would pass unseen.
            if (s.until && at > *s.until) {
                step.at("at").fail("the step is after \"until\" (" + describeSeconds(*s.until) +
                                   " s), so it would never run");
            }
            Step parsed{at, readAction(step, s.debugLines), step.path()};
            if (auto within = step.find("within")) {
                if (!std::holds_alternative<ExpectAction>(parsed.action)) {
                    within->fail("\"within\" belongs to an expect step: only a check can wait");
                }
                parsed.within = readSeconds(*within, false);
                if (s.until && at + parsed.within > *s.until) {
                    within->fail("the check may wait until " + describeSeconds(at + parsed.within) +
                                 " s, after \"until\" (" + describeSeconds(*s.until) + " s)");
                }
            }
            if (auto outside = step.find("outside")) {
                if (!isPointerAction(parsed.action)) {
                    outside->fail(
                        "\"outside\" belongs to a pointer step (tap, drag, touch or mouse)");
                }
                parsed.outside = outside->asBool();
            }
            s.steps.push_back(std::move(parsed));
        }
    }
    std::stable_sort(s.steps.begin(), s.steps.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
    return s;
}

Scenario parseScenarioAndServe(const io::JsonReader& root, std::unique_ptr<SiteServer>& server) {
    // Checked once before anything is served, with a stand-in for the server's address, so that
    // values naming the server (a typed address, a field's expected URL) parse as they will.
    Scenario scenario = parseScenario(root, "http://127.0.0.1");
    if (!scenario.serve) return scenario;
    server = std::make_unique<SiteServer>(*scenario.serve);
    return parseScenario(root, server->baseUrl());
}

}  // namespace hw::app
