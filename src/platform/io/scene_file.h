#pragma once
// Scene and template files (JSON; the format is docs/FILES.md).
//
//   hw::io::loadScene(engine, "assets/Scenes/browser.json", LoadSceneMode::Single);
//   SceneObject& window = hw::io::loadTemplate(engine, "Templates/Window.json");
//
// A file is built completely in an inert scene first (the engine's staging scene for
// scenes, its template library for templates); only when every object, component, field
// and reference has been read does a scene go live. An error throws FileError naming the
// file, the JSON path and what was expected, and destroys whatever had been built.
// Main-thread only.

#include "platform/engine/engine.h"
#include "platform/io/json_reader.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace hw::io {

// Loads a scene file (a path as the operating system sees it). Single mode replaces the
// live scenes (keeping dontDestroyOnLoad objects); the scene is named by the file's "name"
// or its file name. Awake and onEnable run after every object of the file exists.
Scene& loadScene(Engine& engine, const std::filesystem::path& file,
                 LoadSceneMode mode = LoadSceneMode::Single);
Scene& loadScene(Engine& engine, const JsonReader& file,
                 LoadSceneMode mode = LoadSceneMode::Single);

// The root of a template file (a path inside the asset root), loaded once per engine into
// Engine::templates(); templates are never updated or found until copied (instantiate.h).
SceneObject& loadTemplate(Engine& engine, std::string_view path);

// --- for the loaders (a key is a normalised path inside the asset root) ---
// Reads a template file into the store's cache once: its document and the objects a copy
// makes, with the templates it copies read and counted too (cycles, depth and the object
// limit are refused here, naming the file and path). Its tree is not built.
void loadTemplateFile(Engine& engine, const std::string& key);
// A copy of a cached template file, inert at the root of `target`: a copy of its tree when
// that has been built, else built from its file.
SceneObject& copyTemplate(Engine& engine, const std::string& key, Scene& target);

}  // namespace hw::io
