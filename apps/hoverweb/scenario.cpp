/*
 * Turns a scenario's JSON into a Scenario, and typed text into key strings. parseScenario first
 * copies the document through withServer, so every later read sees the server's address already in
 * place, then reads the settings and hands each step to the reader of its kind. The order matters:
 * the steps are checked against "until" and the type registry, so both are set before them. The
 * code relies on the reader's fail and expected not returning, since what follows uses the value
 * just checked.
 */
#include "apps/hoverweb/scenario.h"

#include "apps/hoverweb/scenario_values.h"
#include "apps/hoverweb/step_kinds.h"
#include "platform/engine/key_string.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace hw::app {

namespace {

// "%g" keeps six significant digits and drops trailing zeros, so 2.50 gives "2.5" and 86400 stays
// "86400".
std::string describeSeconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", t);
    return text;
}

// Rebuilds the value recursively and leaves the input untouched. Only string values change: member
// names are copied as they are, and numbers, booleans and null come back unchanged.
io::Json substituteServer(const io::Json& v, const std::string& server) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (!server.empty()) {
            for (std::size_t pos = 0; (pos = s.find("${SERVER}", pos)) != std::string::npos;) {
                // 9 is the length of "${SERVER}".
                s.replace(pos, 9, server);
                // Continues behind the inserted text, so an address that itself held the marker
                // could not make the loop endless.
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
    // The substituted copy belongs to no one else, so the reader gets its shared owner along with
    // the pointer to its root.
    auto doc = std::make_shared<const io::Json>(substituteServer(original.json(), serverUrl));
    return io::JsonReader(doc, doc.get(), original.file(), "");
}

namespace {

// The action of a step: its one member besides "at", "within" and "outside", read by its kind.
Action readAction(const io::JsonReader& step, const Scenario& scenario) {
    // Stays null until an action member is found, which tells a first action from a second one and
    // a step with none.
    const StepKind* kind = nullptr;
    for (const auto& [key, value] : step.members()) {
        if (key == "at" || key == "within" || key == "outside") continue;
        const StepKind* named = findStepKind(key);
        if (!named) {
            value.fail("unknown action \"" + key + "\" (expected " + stepKindNames() + ")");
        }
        if (kind)
            value.fail("a step has one action; it already has \"" + std::string(kind->name) + "\"");
        kind = named;
    }
    if (!kind) step.fail("a step needs an action besides \"at\"");
    // The kind's reader sees only the value under the action's name, plus the scenario as filled
    // so far, including its type registry.
    return kind->read(step.at(kind->name), scenario);
}

// The folder to serve.
std::optional<std::filesystem::path> readServeFolder(const io::JsonReader& root) {
    auto s = root.find("serve");
    if (!s) return std::nullopt;
    const auto folder = root.resolvePath(s->asString());
    // With an error code, is_directory returns false for a path it cannot examine instead of
    // throwing, so that case gets the message with the JSON path too.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) s->fail("not a folder: " + folder.string());
    return folder;
}

// A folder inside the results folder: plain names only, so no "../" or absolute path reaches
// anywhere else.
std::filesystem::path readProfileFolder(const io::JsonReader& r) {
    const std::filesystem::path path = r.asString();
    // An empty path has no parts for the loop to refuse, so it is ruled out here.
    bool plain = !path.empty() && path.is_relative();
    for (const auto& part : path) {
        const std::string name = part.string();
        // "saves/first" passes; "saves/../x" fails at "..", and "saves/" fails because its
        // trailing slash yields an empty last part.
        plain = plain && !name.empty() && !name.starts_with('.') &&
                std::none_of(name.begin(), name.end(), [](char c) {
                    // The cast matters where char is signed: the bytes of a UTF-8 name would be
                    // negative there and count as control characters.
                    return c == '\\' || (unsigned char)c < 0x20 || c == 0x7f;
                });
    }
    if (!plain) {
        r.expected("a folder inside the results folder (plain names, no \"..\" or leading \".\")");
    }
    return path;
}

}  // namespace

std::vector<std::string> parseKeys(std::string_view text) {
    std::vector<std::string> out;
    // Each branch advances i itself, by as many bytes as it consumed.
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '{' || c == '}') {
            // Tested before names, so "{{Enter}}" gives "{", the five letters and "}", not the
            // Enter key.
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
            // For "{Enter}" at i = 0, close is 6, the name is the 5 bytes from 1, and reading goes
            // on at 7.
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
        // Unsigned, so that the lead byte compares correctly below: 0xC3, which starts "é", gives
        // a length of 2.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0xF0) {
            len = 4;
        } else if (u >= 0xE0) {
            len = 3;
        } else if (u >= 0xC0) {
            len = 2;
        }
        // A character cut short by the end of the text yields the bytes that are left; i then
        // passes the end and the loop stops.
        out.emplace_back(text.substr(i, std::min(len, text.size() - i)));
        i += len;
    }
    return out;
}

double Scenario::duration() const {
    if (until) return *until;
    double last = 0;
    // The last step need not end last: a check at 1 with "within" 5 holds the run until 6, past a
    // step at 3.
    for (const auto& s : steps) last = std::max(last, s.at + s.within);
    // One frame more than the last moment; without steps the run is a single frame long.
    return last + 1.0 / fps;
}

Scenario parseScenario(const io::JsonReader& original, const std::string& serverUrl,
                       const io::Registry& types) {
    const io::JsonReader root = withServer(original, serverUrl);
    root.expectOnly({"scene", "environment", "site", "web", "screen", "fps", "until", "serve",
                     "debugLines", "stereo", "set", "steps", "profile", "then", "description"});
    Scenario s;
    // The step kinds' readers get the registry through the scenario, so it is set before any step
    // is read.
    s.types = &types;
    s.file = root.file();
    s.scene = root.resolvePath(root.at("scene").asString());
    if (auto e = root.find("environment")) s.environment = root.resolvePath(e->asString());
    if (auto e = root.find("site")) s.site = root.resolvePath(e->asString());
    s.web = root.get("web", "sim");
    // Looking up "web" for the message is sound, since the default passes the test and only a
    // written value can fail it.
    if (s.web != "sim" && s.web != "chromium") root.at("web").expected("\"sim\" or \"chromium\"");
    if (auto sc = root.find("screen")) {
        const Vec2 v = sc->asVec2();
        // The message names the part that is wrong: "screen[1]: expected a screen height ...".
        for (int i = 0; i < 2; ++i) {
            // Checked before the conversion to int below, which would silently cut 1080.5 to 1080.
            if (v[i] >= 1 && v[i] <= 8192 && v[i] == std::floor(v[i])) continue;
            const io::JsonReader part =
                sc->isArray() ? sc->at(std::size_t(i)) : sc->at(i ? "y" : "x");
            part.expected(std::string("a screen ") + (i ? "height" : "width") +
                          " in whole pixels from 1 to 8192");
        }
        s.screen = Vec2i(int(v.x), int(v.y));
    }
    s.fps = root.get("fps", 60.0f);
    // Written as a negated range so that a NaN, which fails every comparison, is refused too.
    if (!(s.fps >= 1 && s.fps <= 1000)) root.at("fps").expected("frames per second from 1 to 1000");
    if (auto u = root.find("until")) s.until = readSeconds(*u, false);
    s.serve = readServeFolder(root);
    // Kept only with "serve", though the substitution above uses whatever address the caller
    // passed.
    if (s.serve) s.serverUrl = serverUrl;
    if (auto d = root.find("debugLines")) s.debugLines = d->asBool();
    if (auto d = root.find("stereo")) s.stereo = d->asBool();
    if (auto p = root.find("profile")) s.profile = readProfileFolder(*p);
    if (auto then = root.find("then")) {
        for (const auto& next : then->items()) {
            std::filesystem::path file = root.resolvePath(next.asString());
            // The comparison is case-sensitive, so ".JSON" is refused. The file itself is not
            // opened here.
            if (file.extension() != ".json") next.expected("a scenario file ending in .json");
            s.then.push_back(std::move(file));
        }
    }
    if (auto set = root.find("set")) {
        for (const auto& e : set->items()) {
            e.expectOnly({"target", "component", "field", "value"});
            // The value is kept as raw JSON and the names as written; the path goes along for
            // later messages.
            s.set.push_back({e.at("target").asString(), e.at("component").asString(),
                             e.at("field").asString(), e.at("value").json(), e.path()});
        }
    }
    if (auto steps = root.find("steps")) {
        for (const auto& step : steps->items()) {
            // 0 is allowed, and so is a step exactly at "until".
            const double at = readSeconds(step.at("at"), true);
            // A step past the end would never run, and its checks would pass unseen.
            if (s.until && at > *s.until) {
                step.at("at").fail("the step is after \"until\" (" + describeSeconds(*s.until) +
                                   " s), so it would never run");
            }
            Step parsed{at, readAction(step, s), step.path()};
            const StepKind& kind = stepKindOf(parsed.action);
            if (auto within = step.find("within")) {
                if (!kind.waits) {
                    within->fail("\"within\" belongs to an expect step: only a check can wait");
                }
                // 0 is refused, as leaving "within" out already means a single check.
                parsed.within = readSeconds(*within, false);
                // With "until" 10, a check at 8 may wait 2 seconds but not 3.
                if (s.until && at + parsed.within > *s.until) {
                    within->fail("the check may wait until " + describeSeconds(at + parsed.within) +
                                 " s, after \"until\" (" + describeSeconds(*s.until) + " s)");
                }
            }
            if (auto outside = step.find("outside")) {
                if (!kind.pointer) {
                    outside->fail(
                        "\"outside\" belongs to a pointer step (tap, drag, touch or mouse)");
                }
                parsed.outside = outside->asBool();
            }
            s.steps.push_back(std::move(parsed));
        }
    }
    // Steps with the same time keep their file order, so a tap and a check both at 2 run as
    // written. Each step's path was stored before sorting and still gives its place in the file.
    std::stable_sort(s.steps.begin(), s.steps.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
    // The registry belongs to the caller and may be gone while the scenario is still in use.
    s.types = nullptr;
    return s;
}

Scenario parseScenarioAndServe(const io::JsonReader& root, std::unique_ptr<SiteServer>& server,
                               const io::Registry& types, int port) {
    // Checked once before anything is served, with a stand-in for the server's address, so that
    // values naming the server (a typed address, a field's expected URL) parse as they will.
    Scenario scenario = parseScenario(root, "http://127.0.0.1", types);
    // Without "serve" the first parse is final and `server` is left as it was.
    if (!scenario.serve) return scenario;
    // The address is known only once the server exists, since port 0 lets it take any free port.
    server = std::make_unique<SiteServer>(*scenario.serve, port);
    // Starts again from `root`, where the markers are still in place because the first parse
    // replaced them in a copy.
    return parseScenario(root, server->baseUrl(), types);
}

}  // namespace hw::app
