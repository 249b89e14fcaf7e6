#pragma once
// The state that field values need while they are read from a file, written to JSON or
// copied: how references are resolved, named and remapped.
//
// Reference forms in files (see docs/FILES.md):
//   "Window/TopBar/Close"                  an object of the same file, by path from its root
//   {"path": "Window/TopBar", "index": 1}  the second component of the field's type there
//   {"template": "Templates/Window.json"}  the root of a template file
//   "Materials/matOutlineOnly", "cube"     an asset by path (extension optional) or built-in
//   null                                   no reference
//
// Main-thread only; a context lives for one load, dump or copy.

#include "platform/engine/layers.h"
#include "platform/io/json_reader.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace hw {
class Asset;
class Engine;
class Object;
class SceneObject;
}  // namespace hw

namespace hw::io {

class AssetStore;
class Registry;

// How a reference of one C++ type picks its target on a referenced object: the object
// itself, its transform, or its index-th component of the type; nullptr when it has none.
struct ObjectPick {
    std::type_index type;
    Object* (*pick)(SceneObject& object, int index);
};

class LoadContext {
public:
    // `file` names the source in messages; object paths resolve against setRoots().
    LoadContext(Engine& engine, std::string file);
    ~LoadContext();
    LoadContext(const LoadContext&) = delete;
    LoadContext& operator=(const LoadContext&) = delete;

    Engine& engine() const { return *engine_; }
    const Registry& registry() const { return *registry_; }
    AssetStore& assets() const { return *assets_; }
    const std::string& file() const { return file_; }

    // Layer number of a name: the engine's layer names and those the file declares.
    std::optional<int> layer(std::string_view name) const;
    void declareLayer(std::string name, int layer);
    const std::vector<std::pair<std::string, int>>& declaredLayers() const { return layers_; }

    // An asset of `type` named by `value` (a string); resolved at once. Throws FileError
    // naming the value when there is no such asset or it has another type.
    Asset* asset(const JsonReader& value, std::type_index type,
                 bool (*accepts)(const Asset&)) const;
    // An object reference; `assign` runs with the target once every object of the file
    // exists (template references resolve at once).
    void objectRef(const JsonReader& value, const ObjectPick& pick,
                   std::function<void(Object*)> assign);
    // The root of the template file named by `path` (a string value), loaded on first use;
    // a missing file or a template that leads back to one being loaded is an error there.
    SceneObject& templateRoot(const JsonReader& path);
    // The key of the template file named by `path`, to be copied into the file (its file
    // read on first use, its tree not built): the copy's objects count towards the file's
    // limit (AssetStore::maxObjectsPerFile), checked before the copy is made.
    std::string templateToCopy(const JsonReader& path);
    // Counts `count` more objects made by the file at `at`; throws FileError there when
    // they would pass the limit.
    void countObjects(std::size_t count, const JsonReader& at);
    std::size_t objectsMade() const { return objectsMade_; }
    // Runs after every reference has been resolved (property setters that take refs).
    void afterResolve(std::function<void()> fn) { after_.push_back(std::move(fn)); }
    // Fields are read into values of their own and stored only once everything resolved,
    // so a failed read leaves a live component as it was.
    bool writesAfterResolve() const { return writesAfterResolve_; }
    void setWritesAfterResolve(bool on) { writesAfterResolve_ = on; }

    // --- the driver's side ---
    void setRoots(std::vector<SceneObject*> roots) { roots_ = std::move(roots); }
    // Resolves the deferred references, then runs the afterResolve functions.
    void resolve();

private:
    struct Deferred {
        JsonReader at;
        std::string path;
        int index;
        ObjectPick pick;
        std::function<void(Object*)> assign;
    };
    Object* pickOn(SceneObject& object, const Deferred& d) const;
    std::string templateKey(const JsonReader& path) const;
    // Refuses, at `path`, a template that would close a cycle or nest too deep, and one
    // whose file is missing.
    void checkTemplateFile(const JsonReader& path, const std::string& key) const;
    SceneObject* findPath(const Deferred& d) const;

    Engine* engine_;
    const Registry* registry_;
    AssetStore* assets_;
    std::string file_;
    std::vector<std::pair<std::string, int>> layers_;
    std::vector<SceneObject*> roots_;
    std::vector<Deferred> deferred_;
    std::vector<std::function<void()>> after_;
    bool writesAfterResolve_ = false;
    std::size_t objectsMade_ = 0;
};

class WriteContext {
public:
    // Objects below `roots` are written as paths from those roots; others as external.
    WriteContext(const Engine& engine, std::vector<const SceneObject*> roots);

    const Engine& engine() const { return *engine_; }
    const Registry& registry() const { return *registry_; }
    // A reference to `object` (componentIndex >= 0: its componentIndex-th component of the
    // referenced type; -1: the object or its transform).
    Json objectRef(const SceneObject& object, int componentIndex) const;
    Json assetRef(const Asset& asset) const;
    // A layer's name, or its number when it has none.
    Json layer(int layer) const;
    Json layerMask(LayerMask mask) const;

private:
    const Engine* engine_;
    const Registry* registry_;
    std::vector<const SceneObject*> roots_;
};

class CopyContext {
public:
    explicit CopyContext(const Registry& registry) : registry_(&registry) {}
    const Registry& registry() const { return *registry_; }

    // Copies of the source objects and components, by source.
    std::unordered_map<const Object*, Object*> map;

    // The copy of `source`, or `source` itself when it lies outside the copied hierarchy.
    Object* remap(Object* source) const {
        auto it = map.find(source);
        return it == map.end() ? source : it->second;
    }

private:
    const Registry* registry_;
};

}  // namespace hw::io
