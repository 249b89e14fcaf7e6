#pragma once
// Values that several parts of a scenario file give alike: times in seconds, field targets
// (a component's reference field naming a control or object), and pointer positions (a
// screen point or a point of an object). Each reader fails at the value's own JSON path
// (io::FileError) with what was expected. Pure functions of the JSON and the type registry.

#include "apps/hoverweb/scenario.h"
#include "platform/io/json_reader.h"
#include "platform/io/type_registry.h"

#include <variant>

namespace hw::app {

// Seconds from 0 (or above 0) to kMaxScenarioSeconds.
double readSeconds(const io::JsonReader& r, bool zeroAllowed);

// A registered component type, named as scene files name it; anything else is refused where
// it stands, as a scene file's component record would be.
const io::TypeInfo& readComponentType(const io::JsonReader& r, const io::Registry& types);

// {"component", "index", "field", "child", "point"}: the field must be one the type has.
FieldTarget readTarget(const io::JsonReader& r, const io::Registry& types);

// A screen point [x, y], or {"object": path, "point": [x, y, z]}.
std::variant<Vec2, ObjectPoint> readPointerPosition(const io::JsonReader& p);

}  // namespace hw::app
