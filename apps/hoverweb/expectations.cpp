/*
 * Turns the JSON of an expect step into a typed expectation, and later tests that against the
 * running engine. readExpect() picks the form by the key that is present, refuses keys foreign to
 * that form and returns an ExpectAction; check() hands what it holds to the matching expect()
 * overload. The overloads read live state through the StepRunner, note it in the trace and throw
 * StepFailure on a mismatch. A normal return means the check passed or, for a pixel with no
 * renderer, was skipped. Nothing is kept here between calls.
 */
#include "apps/hoverweb/expectations.h"

#include "apps/hoverweb/scenario_values.h"
#include "apps/hoverweb/set_list.h"
#include "platform/engine/camera.h"
#include "platform/render/debug_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace hw::app {

namespace {

// Where a pixel check looks: a screen point within the range of whole pixels, or an object's
// point (placed on the picture when the check runs).
std::variant<Vec2, ObjectPoint> readPixelPosition(const io::JsonReader& p) {
    auto where = readPointerPosition(p);
    if (const auto* point = std::get_if<Vec2>(&where)) {
        for (int i = 0; i < 2; ++i) {
            // The bound is 2^31 on either side of zero. The test names what passes, so a NaN would
            // be refused too. An object's point skips this loop, as its place on the picture is
            // not known yet.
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
    // Alpha must be in range as well, although the pixel check later compares only red, green and
    // blue. For an array the error points at the channel itself, otherwise at the whole value.
    for (int i = 0; i < 4; ++i) {
        if (channels[i] >= 0 && channels[i] <= 1) continue;
        (r.isArray() ? r.at(std::size_t(i)) : r).expected("a colour with channels from 0 to 1");
    }
    return c;
}

// A count of things found: "count" exactly or "atLeast"; one of them is required.
void readCount(const io::JsonReader& r, const char* what, std::optional<int>& count,
               std::optional<int>& atLeast) {
    // Both keys may be given together, and the checks then test both.
    if (auto c = r.find("count")) count = c->asInt();
    if (auto a = r.find("atLeast")) atLeast = a->asInt();
    if (!count && !atLeast) r.fail(std::string(what) + " needs \"count\" or \"atLeast\"");
}

// Compares numbers within `tol` at any depth. Arrays must have the same length, but an object
// needs only the keys of `expected`: with tol 0.1, {"x": 1.05, "y": 7} is near {"x": 1}. The two
// arguments are therefore not interchangeable.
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
    // Strings, booleans, nulls, arrays of unequal length and values of different kinds end here,
    // where the tolerance plays no part.
    return actual == expected;
}

void expect(StepRunner& run, const FieldExpectation& e, io::Json& trace) {
    const Component& c = run.componentAt(e.target);
    const io::Json actual = StepRunner::readField(c, e.target.field);
    trace["actual"] = actual;
    // Without "near" the JSON values must be equal outright, so an object has to list all its
    // keys; with it, even with a tolerance of 0, extra keys in the actual value are ignored.
    const bool ok = e.near ? jsonNear(actual, e.equals, *e.near) : actual == e.equals;
    if (!ok) {
        throw StepFailure{"expected " + e.target.component + "[" + std::to_string(e.target.index) +
                          "]." + e.target.field + (e.near ? " near " : " == ") + e.equals.dump() +
                          ", got " + actual.dump()};
    }
}

void expect(StepRunner& run, const CountExpectation& e, io::Json& trace) {
    const int n = static_cast<int>(run.componentsOfType(e.type).size());
    trace["actual"] = n;
    if (n != e.equals) {
        throw StepFailure{"expected " + std::to_string(e.equals) + " " + e.type + ", found " +
                          std::to_string(n)};
    }
}

void expect(StepRunner& run, const LogExpectation& e, io::Json& trace) {
    const int n = static_cast<int>(run.engine().log().count(e.text));
    trace["actual"] = n;
    // Each bound is tested only when it was given; readCount() made sure that at least one was.
    if (e.count && n != *e.count) {
        throw StepFailure{"expected the log line \"" + e.text + "\" " + std::to_string(*e.count) +
                          " times, found " + std::to_string(n)};
    }
    if (e.atLeast && n < *e.atLeast) {
        throw StepFailure{"expected the log line \"" + e.text + "\" at least " +
                          std::to_string(*e.atLeast) + " times, found " + std::to_string(n)};
    }
}

void expect(StepRunner& run, const DebugLineExpectation& e, io::Json& trace) {
    const render::DebugLines* lines = run.engine().findService<render::DebugLines>();
    if (!lines) throw StepFailure{"the engine keeps no debug lines"};
    int n = 0;
    for (const render::DebugLine& l : lines->visible()) {
        // The zero vector only fills in when no colour was asked for; the next line then counts
        // the line without looking at `d`.
        const Vec4 d = glm::abs(l.color.toVec4() - (e.color ? e.color->toVec4() : Vec4(0)));
        // All four channels, alpha included, must be within the tolerance on their own; a close
        // match in three does not make up for the fourth.
        if (!e.color || glm::all(glm::lessThanEqual(d, Vec4(kDebugLineColorTolerance)))) ++n;
    }
    trace["actual"] = n;
    std::string which = "debug lines";
    if (e.color) {
        // With %g a number takes at most 13 characters, so four of them, 19 characters of fixed
        // text and the terminator need 72 of the 96 bytes.
        char colour[96];
        std::snprintf(colour, sizeof colour, " of colour [%g, %g, %g, %g]", e.color->r, e.color->g,
                      e.color->b, e.color->a);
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

void expect(StepRunner& run, const ObjectExpectation& e, io::Json& trace) {
    // A holder is looked up anew at each check, by component type and index, and its path serves
    // only as a label in messages. Otherwise the path itself is searched for, which may find
    // nothing.
    SceneObject* o = e.holder ? &run.componentAt(*e.holder).gameObject()
                              : findInLiveScenes(run.engine(), e.path);
    if (!o) throw StepFailure{"no object at " + e.path};
    const Transform& t = o->transform();
    // Active state and position are noted whichever properties are checked, and before the first
    // check that can throw.
    trace["actual"] = {
        {"active", o->activeInHierarchy()},
        {"position", io::Json::array({t.position().x, t.position().y, t.position().z})}};
    if (e.active && o->activeInHierarchy() != *e.active) {
        throw StepFailure{e.path + (*e.active ? " is not active" : " is active")};
    }
    // Used for position and scale: `near` bounds the straight distance between the two points, not
    // each axis. With near 0.1, an offset of (0.08, 0.08, 0) fails, as its length is about 0.113.
    auto checkVector = [&](const char* what, const Vec3& actual, const Vec3& expected) {
        if (glm::distance(actual, expected) <= e.near) return;
        throw StepFailure{e.path + " " + what + " is " + math::toString(actual) + ", expected " +
                          math::toString(expected)};
    };
    if (e.position) checkVector("position", t.position(), *e.position);
    if (e.scale) checkVector("scale", t.lossyScale(), *e.scale);
    // Measures the turn between the two orientations instead of comparing Euler angles one by one,
    // since different triples can describe the same orientation. `near` is an angle here, not a
    // distance.
    if (e.rotation && math::angle(t.rotation(), math::euler(*e.rotation)) > e.near) {
        throw StepFailure{e.path + " rotation is " + math::toString(t.eulerAngles()) +
                          ", expected " + math::toString(*e.rotation)};
    }
}

void expect(StepRunner& run, const PixelExpectation& e, io::Json& trace) {
    const Vec2 p = run.screenPosition(e.where, trace);
    trace["position"] = {p.x, p.y};
    // A run without a renderer has no picture to look at, so the step passes and the trace says
    // why. The position above is still worked out and noted.
    if (!run.platform().picture) {
        trace["skipped"] = "no renderer";
        return;
    }
    const std::unique_ptr<render::Texture> picture = run.platform().picture(run.camera());
    // Compared as floats first: a point far off the picture (an object behind the camera)
    // would not fit an int.
    if (!(p.x >= 0 && p.x < float(picture->width()) && p.y >= 0 &&
          p.y < float(picture->height()))) {
        throw StepFailure{"the pixel " + math::toString(p) + " is outside the " +
                          std::to_string(picture->width()) + " x " +
                          std::to_string(picture->height()) + " picture"};
    }
    const int x = static_cast<int>(std::floor(p.x));
    // Screen y and picture rows run in opposite directions. In a picture 480 high, y = 10.7 floors
    // to 10 and gives row 480 - 1 - 10 = 469. The bounds check above keeps the result from 0 to
    // height - 1.
    const int row = picture->height() - 1 - static_cast<int>(std::floor(p.y));
    const Color c = picture->getPixel(x, row);
    trace["actual"] = {c.r, c.g, c.b};
    // The worst single channel decides. Expecting (1, 0, 0) and finding (0.9, 0.05, 0) gives 0.1,
    // which passes with a "near" of 0.1 or more, give or take float rounding.
    const float off =
        std::max({std::abs(c.r - e.color.r), std::abs(c.g - e.color.g), std::abs(c.b - e.color.b)});
    if (off > e.near) {
        std::ostringstream text;
        text << "the pixel " << math::toString(p) << " is (" << c.r << ", " << c.g << ", " << c.b
             << "), expected (" << e.color.r << ", " << e.color.g << ", " << e.color.b
             << ") within " << e.near;
        throw StepFailure{text.str()};
    }
}

}  // namespace

ExpectAction readExpect(const io::JsonReader& r, const Scenario& scenario) {
    // The order of these branches matters: "count" is also a key of the log and debug-line forms,
    // so both are tried before the count form. Otherwise {"log": "ready", "count": 2} would be
    // taken for a component count and refused for its "log" key.
    if (r.has("component")) {
        r.expectOnly({"component", "index", "field", "equals", "near"});
        // "equals" is required and kept as raw JSON, because the type of the field is not looked
        // at here; the comparison happens on JSON values when the step runs.
        FieldExpectation f{readTarget(r, *scenario.types), r.at("equals").json(), std::nullopt};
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
        // An array is a colour to filter by. The string "any" leaves `color` empty, which counts
        // the visible lines of whatever colour.
        if (which.isArray()) {
            d.color = which.asColor();
        } else if (!which.isString() || which.asString() != "any") {
            which.expected("\"any\" or a colour [r, g, b, a]");
        }
        readCount(r, "a debug-line expectation", d.count, d.atLeast);
        // Without the switch nothing keeps the lines, and the check could only fail.
        if (!scenario.debugLines) {
            r.fail(
                "debug lines are off in this scenario: set \"debugLines\": true at the top "
                "level");
        }
        return {d};
    }
    if (r.has("count")) {
        r.expectOnly({"count", "equals"});
        // Here "count" holds a component type, not a number. The type is looked up while reading,
        // so an unknown one fails at its JSON path and not in the middle of the run.
        return {CountExpectation{readComponentType(r.at("count"), *scenario.types).name(),
                                 r.at("equals").asInt()}};
    }
    if (r.has("object")) {
        r.expectOnly({"object", "active", "position", "rotation", "scale", "near"});
        ObjectExpectation o;
        // The object is named either by a path string or by a component it holds; the second form
        // suits objects whose path is not known beforehand.
        if (const io::JsonReader object = r.at("object"); object.isObject()) {
            object.expectOnly({"component", "index"});
            FieldTarget holder;
            holder.component = readComponentType(object.at("component"), *scenario.types).name();
            holder.index = object.get("index", 0);
            if (holder.index < 0) object.at("index").expected("an index of 0 or more");
            // This label stands in for the path in failure messages: index 2 of a type gives the
            // type's name followed by " 2".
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
        // An expectation with none of these would test only that the object exists, so it is
        // refused; "near" alone does not count.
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

void check(StepRunner& run, const ExpectAction& e, io::Json& trace) {
    // The overload is chosen at compile time for each alternative, so a new kind of expectation
    // needs its own expect() here as well as a branch in readExpect().
    std::visit([&](const auto& c) { expect(run, c, trace); }, e.check);
}

}  // namespace hw::app
