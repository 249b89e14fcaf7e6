/*
 * Turns an asset path into one shared object: a built-in of that exact name is tried first, then
 * files under the root, with the path as given and then with each registered extension added.
 * Whatever is made is cached under its name or normalised path, and the caller's `accepts` test
 * runs on each candidate, cached or new. Templates live in a separate cache that is filled in
 * steps: the document and object count first, the object tree later. Shutdown empties only that
 * cache.
 */
#include "platform/io/asset_store.h"

#include "platform/engine/asset_root.h"
#include "platform/io/json_reader.h"
#include "platform/io/path_containment.h"
#include "platform/io/type_registry.h"

#include <stdexcept>

namespace hw::io {

namespace {
bool endsWith(std::string_view s, std::string_view suffix) {
    // The size test must come first: with a longer suffix the subtraction would wrap round and
    // substr would throw.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The asset name: the file name without the registered extension.
std::string stem(const std::string& key, const std::string& extension) {
    const std::string base = std::filesystem::path(key).filename().string();
    return base.substr(0, base.size() - extension.size());
}
}  // namespace

std::filesystem::path AssetStore::defaultRoot() {
    try {
        return assetRoot();
    } catch (const AssetRootError&) {
        // Nothing bundled is found: asset paths then fail naming "assets/..." as they are read.
        return "assets";
    }
}

AssetStore::AssetStore(Engine& engine) : engine_(&engine), root_(defaultRoot()) {}

AssetStore::~AssetStore() = default;

AssetStore& AssetStore::of(Engine& engine) {
    if (AssetStore* s = engine.findService<AssetStore>()) return *s;
    return engine.addService<AssetStore>(engine);
}

AssetStore& AssetStore::current() {
    return of(Engine::current());
}

std::string AssetStore::normalise(std::string_view path) const {
    const std::filesystem::path p = std::filesystem::path(path).lexically_normal();
    const std::string s = p.generic_string();
    // Judged on the text alone, after "." and ".." are folded: "a/../b" passes as "b", while
    // "a/../../b" becomes "../b" and is refused. A root name is tested separately because a
    // Windows path such as "C:x" has one without being absolute.
    if (path.empty() || p.is_absolute() || p.has_root_name() || s.empty() || s == "." ||
        s == ".." || s.starts_with("../")) {
        throw std::invalid_argument("asset path \"" + std::string(path) +
                                    "\" must be relative to the asset root and stay inside it");
    }
    return s;
}

std::filesystem::path AssetStore::resolve(std::string_view path) const {
    std::filesystem::path file = root_ / normalise(path);
    // normalise never looks at the disk, so a link inside the root that points elsewhere can only
    // be caught here.
    if (!resolvesInside(root_, file)) {
        throw std::invalid_argument("asset path " + quotedText(path) +
                                    " leads out of the asset root through a symbolic link");
    }
    return file;
}

// Makes the asset on first request and keeps it even if `accepts` turns it down, so later requests
// get the same object.
Asset* AssetStore::builtin(std::string_view name, bool (*accepts)(const Asset&),
                           std::vector<const Asset*>* rejected) {
    auto it = builtins_.find(name);
    if (it == builtins_.end()) {
        for (const BuiltinAssetInfo& b : Registry::of(*engine_).builtinAssets()) {
            if (b.name != name) continue;
            std::unique_ptr<Asset> a = b.make();
            a->setName(b.name);
            a->setAssetPath(b.name);
            it = builtins_.emplace(b.name, std::move(a)).first;
            break;
        }
        if (it == builtins_.end()) return nullptr;
    }
    if (accepts(*it->second)) return it->second.get();
    if (rejected) rejected->push_back(it->second.get());
    return nullptr;
}

Asset* AssetStore::loadFile(const std::filesystem::path& file, const std::string& key,
                            const AssetTypeInfo& type) {
    if (auto it = files_.find(key); it != files_.end()) return it->second.get();
    std::unique_ptr<Asset> a;
    try {
        a = type.load(file, *this);
    } catch (const FileError&) {
        // Passed on as it is, so that the handler below does not wrap it a second time.
        throw;
    } catch (const std::exception& e) {
        // A decoder's own failure (an unreadable image, say) still names the file.
        throw FileError(file.string(), "", e.what());
    }
    if (!a) throw std::runtime_error(file.string() + ": the " + type.name + " loader made nothing");
    for (const std::string& ext : type.extensions) {
        if (endsWith(key, ext)) {
            a->setName(stem(key, ext));
            break;
        }
    }
    a->setAssetPath(key);
    // Stored only after a successful load, so a failed file is read again next time. If the key
    // was filled while the loader ran, emplace keeps that asset and drops this one.
    return files_.emplace(key, std::move(a)).first->second.get();
}

Asset* AssetStore::find(std::string_view path, bool (*accepts)(const Asset&),
                        std::vector<const Asset*>* rejected) {
    // Comes before normalise, so an accepted built-in name is never checked as a path.
    if (Asset* a = builtin(path, accepts, rejected)) return a;
    const std::string key = normalise(path);
    auto consider = [&](const std::string& fileKey, const AssetTypeInfo& type) -> Asset* {
        Asset* a = nullptr;
        if (auto it = files_.find(fileKey); it != files_.end()) {
            a = it->second.get();
        } else {
            const std::filesystem::path file = resolve(fileKey);
            std::error_code ec;
            // With an error code a missing or unreadable path gives false instead of throwing, and
            // the search moves on to the next candidate.
            if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
            a = loadFile(file, fileKey, type);
        }
        if (accepts(*a)) return a;
        if (rejected) rejected->push_back(a);
        return nullptr;
    };
    // A path that names its extension is that file; otherwise every registered extension.
    for (const AssetTypeInfo& type : Registry::of(*engine_).assetTypes()) {
        for (const std::string& ext : type.extensions) {
            if (endsWith(key, ext)) {
                if (Asset* a = consider(key, type)) return a;
            }
        }
    }
    // Registration order decides between files that differ only in extension, and the first
    // accepted one wins.
    for (const AssetTypeInfo& type : Registry::of(*engine_).assetTypes()) {
        for (const std::string& ext : type.extensions) {
            if (Asset* a = consider(key + ext, type)) return a;
        }
    }
    return nullptr;
}

const JsonReader* AssetStore::templateFile(const std::string& key) const {
    auto it = templates_.find(key);
    return it == templates_.end() ? nullptr : &it->second.file;
}

void AssetStore::addTemplateFile(const std::string& key, JsonReader file, std::size_t objects) {
    // Replaces an entry under the same key completely, so a tree built from the earlier document
    // is no longer referenced here.
    templates_.insert_or_assign(key, CachedTemplate{std::move(file), objects, {}});
}

void AssetStore::forgetTemplate(const std::string& key) {
    templates_.erase(key);
}

std::size_t AssetStore::templateObjects(const std::string& key) const {
    auto it = templates_.find(key);
    return it == templates_.end() ? 0 : it->second.objects;
}

SceneObject* AssetStore::cachedTemplate(const std::string& key) const {
    auto it = templates_.find(key);
    return it == templates_.end() ? nullptr : it->second.root.get();
}

void AssetStore::setTemplateRoot(const std::string& key, SceneObject& root) {
    auto it = templates_.find(key);
    // Does nothing for an unknown key, so addTemplateFile has to come first.
    if (it != templates_.end()) it->second.root = Ref<SceneObject>(root);
}

const std::string* AssetStore::templateKey(const SceneObject& root) const {
    for (const auto& [key, cached] : templates_) {
        if (cached.root.get() == &root) return &key;
    }
    return nullptr;
}

void AssetStore::shutdown() {
    templates_.clear();
}

}  // namespace hw::io
