/*
 * Reads and checks single values of a scenario: times, component types, field targets and pointer
 * positions. Errors go through the JSON reader of the offending value, so they point at that
 * value. readTarget resolves the component type first, because the field name is looked up in it.
 */
#include "apps/hoverweb/scenario_values.h"

#include <string>

namespace hw::app {

double readSeconds(const io::JsonReader& r, bool zeroAllowed) {
    const double t = r.asDouble();
    // The negated comparison also refuses NaN. The upper limit itself is accepted.
    if (!(zeroAllowed ? t >= 0 : t > 0) || t > kMaxScenarioSeconds) {
        // The cast to int prints "86400" instead of "86400.000000".
        r.expected(std::string(zeroAllowed ? "seconds from 0" : "seconds above 0") + " to " +
                   std::to_string(static_cast<int>(kMaxScenarioSeconds)));
    }
    return t;
}

const io::TypeInfo& readComponentType(const io::JsonReader& r, const io::Registry& types) {
    const std::string name = r.asString();
    const io::TypeInfo* type = types.findType(name);
    // A registered type that is not a component is refused just like an unknown name.
    if (!type || !type->isComponent()) {
        const std::string guess = types.closestComponentType(name);
        r.fail("unknown component type " + io::quotedText(name) +
               (guess.empty() ? "" : " (did you mean " + guess + "?)"));
    }
    return *type;
}

FieldTarget readTarget(const io::JsonReader& r, const io::Registry& types) {
    FieldTarget t;
    const io::TypeInfo& type = readComponentType(r.at("component"), types);
    t.component = type.name();
    // Without "index" the target is the first such component.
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
        // Both edges count as inside, so [0, 1] is accepted.
        if (t.point->x < 0 || t.point->x > 1 || t.point->y < 0 || t.point->y > 1) {
            p->expected("[u, v] from 0 to 1");
        }
    }
    return t;
}

std::variant<Vec2, ObjectPoint> readPointerPosition(const io::JsonReader& p) {
    // Anything but an object is read as a screen position. An object names a scene object, and
    // without "point" its own origin is used.
    if (!p.isObject()) return p.asVec2();
    p.expectOnly({"object", "point"});
    return ObjectPoint{p.at("object").asString(),
                       p.has("point") ? p.at("point").asVec3() : Vec3(0)};
}

}  // namespace hw::app
