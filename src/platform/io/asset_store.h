#pragma once
// AssetStore: the engine's assets loaded from files (materials, textures, animation
// controllers, ...) keyed by their path inside the asset root, the built-in named assets
// ("cube", "quad", ...), and the cache of template files (their trees, once built, live as
// inert objects in Engine::templates()).
//
// The store is an engine service, made on first use by AssetStore::of(engine); it owns
// its assets until the engine is destroyed. The asset root defaults to the repository's
// assets/ folder and can be changed before loading. Asset paths are relative to the root
// and may not leave it (no absolute paths, no ".."). Main-thread only.
//
//   Material* m = Resources::load<Material>("Materials/matOutlineOnly");

#include "platform/engine/asset.h"
#include "platform/engine/engine.h"
#include "platform/engine/service.h"
#include "platform/io/json_reader.h"
#include "platform/io/type_registry.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace hw::io {

class AssetStore final : public EngineService {
public:
    explicit AssetStore(Engine& engine);
    ~AssetStore() override;

    // The engine's store (created on first use).
    static AssetStore& of(Engine& engine);
    // The store of the current engine (Engine::current()).
    static AssetStore& current();

    Engine& engine() const { return *engine_; }
    // The root a new store starts with: the bundled asset folder (platform/engine/asset_root.h).
    static std::filesystem::path defaultRoot();
    const std::filesystem::path& root() const { return root_; }
    void setRoot(std::filesystem::path root) { root_ = std::move(root); }

    // The file of an asset path inside the root, with the path normalised ("a/./b" -> "a/b").
    // Throws std::invalid_argument for an empty or absolute path or one that leaves the root,
    // by ".." or through a symbolic link.
    std::filesystem::path resolve(std::string_view path) const;
    std::string normalise(std::string_view path) const;

    // The first asset that `accepts` takes among the built-in asset of that name and the
    // files at `path` (with one of the registered extensions, or the extension given).
    // nullptr when there is none; `rejected`, when given, receives the assets found that
    // were not accepted. A malformed file throws FileError; a bad path std::invalid_argument.
    Asset* find(std::string_view path, bool (*accepts)(const Asset&),
                std::vector<const Asset*>* rejected = nullptr);

    template <class T>
    T* load(std::string_view path) {
        return static_cast<T*>(
            find(path, [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; }));
    }

    // --- templates (see scene_file.h for loading them) ---
    // Templates hold templates at most this deep (the outermost counts as one): a deeper
    // chain is refused naming its files, before it can exhaust the stack of the readers.
    static constexpr std::size_t kMaxTemplateDepth = 16;
    // The most objects one scene or template file may make, the copies of its templates
    // included; a file that would make more is refused before the copy that passes the
    // limit is made (a setting, so that a few small files cannot make millions of objects).
    static constexpr std::size_t kDefaultMaxObjectsPerFile = 100000;
    std::size_t maxObjectsPerFile() const { return maxObjectsPerFile_; }
    void setMaxObjectsPerFile(std::size_t count) { maxObjectsPerFile_ = count; }

    // The cache holds each template file once: its document and how many objects a copy
    // makes. A template's object tree (in Engine::templates()) is built only when the
    // template is asked for as an object (loadTemplate, a {"template"} reference); copies
    // inside files are built from the document, so nested templates are never held expanded.
    const JsonReader* templateFile(const std::string& key) const;
    // `objects`: how many objects a copy of the template makes.
    void addTemplateFile(const std::string& key, JsonReader file, std::size_t objects);
    // Drops a template whose tree could not be built, so the next use reads its file again.
    void forgetTemplate(const std::string& key);
    std::size_t templateObjects(const std::string& key) const;
    // The template's object tree, or nullptr while it has not been built.
    SceneObject* cachedTemplate(const std::string& key) const;
    void setTemplateRoot(const std::string& key, SceneObject& root);
    // The key a template root was loaded under, or nullptr when it is not a template root.
    const std::string* templateKey(const SceneObject& root) const;
    // Templates being loaded, outermost first (for cycle detection).
    std::vector<std::string>& loadingTemplates() { return loading_; }

    void shutdown() override;

private:
    Asset* loadFile(const std::filesystem::path& file, const std::string& key,
                    const AssetTypeInfo& type);
    Asset* builtin(std::string_view name, bool (*accepts)(const Asset&),
                   std::vector<const Asset*>* rejected);

    Engine* engine_;
    std::filesystem::path root_;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> files_;     // by key with extension
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> builtins_;  // by name
    struct CachedTemplate {
        JsonReader file;
        std::size_t objects = 0;
        Ref<SceneObject> root;
    };
    std::map<std::string, CachedTemplate, std::less<>> templates_;
    std::vector<std::string> loading_;
    std::size_t maxObjectsPerFile_ = kDefaultMaxObjectsPerFile;
};

namespace Resources {
// An asset of type T by path inside the asset root ("Materials/matOutlineOnly"), from the
// current engine's store; nullptr when there is none.
template <class T>
T* load(std::string_view path) {
    return AssetStore::current().load<T>(path);
}
}  // namespace Resources

}  // namespace hw::io
