#pragma once
// State as JSON through the reflection, and single fields by their scene names.
//
// dump() writes the scene-file format (docs/FILES.md) plus a "state" member per object
// (activeInHierarchy, world position, rotation, Euler angles, lossy scale) and per component
// (isActiveAndEnabled). References are paths from the dumped roots; references outside them
// are written as {"external": path, "scene": name}. A dumped scene loads back as the scene
// it shows (loading ignores "state"). Scenario checks, the `set` list of scenarios, the
// inspector and animation tracks use getField / setField. Main-thread only.

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/io/json_reader.h"

#include <optional>
#include <string>
#include <string_view>

namespace hw::io {

// The object and its subtree: an object record with engine facts.
Json dump(const SceneObject& object);
// A scene: {"name", "objects": [...]}.
Json dump(const Scene& scene);
// Every live scene (the dontDestroyOnLoad scene last): {"scenes": [...]}.
Json dump(const Engine& engine);

// Where the first number in a dump that is not finite (NaN, infinity) is, as "object path:
// member path" ("Window/TopBar: state.position[0]"); nullopt when every number is finite.
std::optional<std::string> findNonFinite(const Json& dump);

// A field by its scene name, or "enabled" for a behaviour's flag. References are written
// as paths from the roots of the component's scene. Throws std::invalid_argument for an
// unknown name.
Json getField(const Component& component, std::string_view name);
// The scene object a reference field of the component points at itself (a component
// reference: that component's object), so copies that share a path stay apart; null when
// the field is no such reference, is unset or its object is destroyed. Throws
// std::invalid_argument for an unknown name.
const SceneObject* referencedObject(const Component& component, std::string_view name);
// Sets a field from JSON in the scene-file form; object paths are resolved from the roots
// of the component's scene. Errors throw FileError naming value.file() and value.path().
void setField(Component& component, std::string_view name, const JsonReader& value);
void setField(Component& component, std::string_view name, const Json& value);

}  // namespace hw::io
