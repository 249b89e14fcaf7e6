#pragma once
// `hoverweb schema DIR`: JSON Schemas (draft 2020-12) of every file hoverweb reads, written as
// DIR/<kind>.schema.json for an editor to check and complete them with (docs/FILES.md,
// docs/SCENARIOS.md say how to point one at them). Scene files and templates come from the
// type registry (platform/io/json_schema.h); materials, animation controllers, environments,
// site maps and scenarios are fixed formats, with the registry's component and field names
// where the files name them.

#include "platform/io/json_reader.h"
#include "platform/io/type_registry.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace hw::app {

// {file name, schema} for each kind: scene, template, material, controller, environment,
// site, scenario; with the types of `registry`.
std::vector<std::pair<std::string, io::Json>> fileSchemas(const io::Registry& registry);

// Writes fileSchemas() of every module the program registers (all_modules.h) into `dir`
// (made when missing); returns the files written. Throws
// std::runtime_error naming the file that cannot be written.
std::vector<std::filesystem::path> writeFileSchemas(const std::filesystem::path& dir);

}  // namespace hw::app
