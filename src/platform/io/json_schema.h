#pragma once
// JSON Schemas (draft 2020-12) of the files the type registry describes: scene files and
// templates with every registered component, its fields, their kinds and ranges, the enums'
// names, the records' members and what each reference may name (docs/FILES.md). An editor
// pointed at them checks and completes the files; `hoverweb schema DIR` writes them.
//
// Each schema is one self-contained document whose `$defs` hold the shared parts:
//   "object"            an object record          "component"     any component record
//   "component.<Type>"  one type's record         "record.<Type>" a registered record
//   "enum.<Type>"       a registered enum         "vec3", "color", "objectRef", ...
// Built from the given registry, with every module the files may use registered in it.

#include "platform/io/json_reader.h"
#include "platform/io/type_registry.h"

#include <string>

namespace hw::io {

inline constexpr const char* kJsonSchemaDialect = "https://json-schema.org/draft/2020-12/schema";

// The `$defs` every registry-based schema carries.
Json registryDefinitions(const Registry& registry);
// The schema of one field's value, its shared parts referred to as "#/$defs/...".
Json fieldValueSchema(const Registry& registry, const ValueShape& shape);

// A whole document: {"$schema", "$id": id, "title", ...body, "$defs": registryDefinitions}.
Json registrySchema(const Registry& registry, const std::string& id, const std::string& title,
                    Json body);
Json sceneFileSchema(const Registry& registry);
Json templateFileSchema(const Registry& registry);

}  // namespace hw::io
