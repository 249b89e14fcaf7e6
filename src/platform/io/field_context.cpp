/*
 * Resolves references while a file is loaded and names them again while values are written. During
 * a load, assets and templates are looked up at once, but object paths are queued, because their
 * targets may not exist yet. The driver creates the objects, passes the roots with setRoots() and
 * then calls resolve(), which finds each target, assigns it and finally runs the afterResolve
 * functions. WriteContext works the other way, turning an object into a path below its roots, a
 * template key or an external description.
 */
#include "platform/io/field_context.h"

#include "platform/engine/asset.h"
#include "platform/engine/engine.h"
#include "platform/io/asset_store.h"
#include "platform/io/scene_file.h"
#include "platform/io/type_registry.h"

#include <algorithm>
#include <stdexcept>

namespace hw::io {

// ---------------------------------------------------------------------------------------------
// LoadContext

LoadContext::LoadContext(Engine& engine, std::string file)
    : engine_(&engine),
      registry_(&Registry::of(engine)),
      assets_(&AssetStore::of(engine)),
      file_(std::move(file)) {}

LoadContext::~LoadContext() = default;

// Layers declared by the file come before the engine's, so a file can give a name its own number.
// If a name is declared twice, the first declaration wins.
std::optional<int> LoadContext::layer(std::string_view name) const {
    for (const auto& [n, l] : layers_) {
        if (n == name) return l;
    }
    return engine_->layers().nameToLayer(name);
}

void LoadContext::declareLayer(std::string name, int layer) {
    layers_.emplace_back(std::move(name), layer);
}

Asset* LoadContext::asset(const JsonReader& value, std::type_index type,
                          bool (*accepts)(const Asset&)) const {
    if (!value.isString()) value.expected("an asset path or built-in asset name");
    const std::string name = value.asString();
    // Collects assets that have the name but fail the type test, so that the error can tell a
    // wrong type from a missing asset.
    std::vector<const Asset*> rejected;
    Asset* found = nullptr;
    try {
        found = assets_->find(name, accepts, &rejected);
    } catch (const std::invalid_argument& e) {
        value.fail(e.what());
    }
    if (found) return found;
    const std::string wanted = registry_->displayName(type);
    if (!rejected.empty()) {
        value.fail("asset \"" + name + "\" is a " + rejected.front()->typeName() + ", not a " +
                   wanted);
    }
    value.fail("no " + wanted + " asset \"" + name +
               "\" (no built-in of that name, no file under " + assets_->root().string() + ")");
}

// The assign function of a path reference is kept until resolve(), so whatever it writes to must
// stay alive and in place until then.
void LoadContext::objectRef(const JsonReader& value, const ObjectPick& pick,
                            std::function<void(Object*)> assign) {
    if (value.isString()) {
        deferred_.push_back({value, value.asString(), 0, pick, std::move(assign)});
        return;
    }
    if (!value.isObject()) {
        value.expected(
            "an object path, {\"path\": ..., \"index\": n}, {\"template\": ...} or null");
    }
    if (auto t = value.find("template")) {
        value.expectOnly({"template", "index"});
        SceneObject& root = templateRoot(*t);
        // Built only so that pickOn can be shared with queued references; its assign function
        // stays empty because the result is assigned right here.
        const Deferred d{value, t->asString(), value.get("index", 0), pick, {}};
        assign(pickOn(root, d));
        return;
    }
    value.expectOnly({"path", "index"});
    const int index = value.get("index", 0);
    // The default of 0 passes this test, so a failing index was really in the file and at("index")
    // finds it.
    if (index < 0) value.at("index").expected("an index of 0 or more");
    deferred_.push_back({value, value.at("path").asString(), index, pick, std::move(assign)});
}

std::string LoadContext::templateKey(const JsonReader& path) const {
    std::string key;
    try {
        key = assets_->normalise(path.asString());
    } catch (const std::invalid_argument& e) {
        path.fail(e.what());
    }
    return key;
}

void LoadContext::checkTemplateFile(const JsonReader& path, const std::string& key) const {
    const auto& loading = assets_->loadingTemplates();
    auto chain = [&] {
        std::string out;
        for (const std::string& k : loading) out += k + " -> ";
        return out + key;
    };
    // With A and B being loaded, a request for A inside B fails with "A -> B -> A". This comes
    // before the depth test, so a cycle is reported as a cycle.
    if (std::find(loading.begin(), loading.end(), key) != loading.end()) {
        path.fail("template cycle: " + chain());
    }
    if (loading.size() >= AssetStore::kMaxTemplateDepth) {
        path.fail("templates nest deeper than " + std::to_string(AssetStore::kMaxTemplateDepth) +
                  " levels: " + chain());
    }
    std::filesystem::path file;
    try {
        file = assets_->resolve(key);
    } catch (const std::invalid_argument& e) {
        path.fail(e.what());
    }
    // With an error_code the query does not throw on a file system error; such a file counts as
    // missing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        path.fail("no template file " + quotedText(key) + " under " + assets_->root().string());
    }
}

SceneObject& LoadContext::templateRoot(const JsonReader& path) {
    const std::string key = templateKey(path);
    // A template that is already built skips the file checks.
    if (SceneObject* cached = assets_->cachedTemplate(key)) return *cached;
    checkTemplateFile(path, key);
    return loadTemplate(*engine_, key);
}

std::string LoadContext::templateToCopy(const JsonReader& path) {
    const std::string key = templateKey(path);
    if (!assets_->templateFile(key)) {
        checkTemplateFile(path, key);
        loadTemplateFile(*engine_, key);
    }
    // The count needs the template file to be read, so it comes after the load.
    countObjects(assets_->templateObjects(key), path);
    return key;
}

void LoadContext::countObjects(std::size_t count, const JsonReader& at) {
    const std::size_t limit = assets_->maxObjectsPerFile();
    // The min keeps the unsigned subtraction from wrapping, and comparing with the remainder
    // avoids overflow in a sum. With a limit of 100 and 90 made, 10 more pass and 11 fail.
    if (count > limit - std::min(limit, objectsMade_)) {
        at.fail("the file would make more than " + std::to_string(limit) +
                " objects (the limit of objects per file; " + std::to_string(objectsMade_) +
                " made so far, " + std::to_string(count) + " more here)");
    }
    objectsMade_ += count;
}

Object* LoadContext::pickOn(SceneObject& object, const Deferred& d) const {
    if (Object* o = d.pick.pick(object, d.index)) return o;
    // Picking a SceneObject gives nothing only when the index is not 0, hence the separate
    // message.
    if (d.pick.type == std::type_index(typeid(SceneObject))) {
        d.at.fail("an index applies to component references only");
    }
    const std::string type = registry_->displayName(d.pick.type);
    d.at.fail("object \"" + d.path + "\" has no " +
              (d.index == 0 ? type + " component"
                            : "component " + type + " number " + std::to_string(d.index) +
                                  " (counting from 0)"));
}

SceneObject* LoadContext::findPath(const Deferred& d) const {
    std::vector<std::string_view> parts;
    std::string_view rest = d.path;
    while (true) {
        const auto slash = rest.find('/');
        parts.push_back(rest.substr(0, slash));
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    // Holds every object that matches the path so far, one generation at a time. Duplicate names
    // on the way are fine as long as one object matches the full path: with two roots "A", "A/B"
    // is ambiguous only if more than one "B" lies below them.
    std::vector<SceneObject*> level;
    for (SceneObject* r : roots_) {
        if (r->name() == parts[0]) level.push_back(r);
    }
    for (std::size_t i = 1; i < parts.size() && !level.empty(); ++i) {
        std::vector<SceneObject*> next;
        for (SceneObject* o : level) {
            for (Transform* c : o->transform().children()) {
                if (c->gameObject().name() == parts[i]) next.push_back(&c->gameObject());
            }
        }
        level.swap(next);
    }
    if (level.empty()) return nullptr;
    if (level.size() > 1) {
        d.at.fail("object path \"" + d.path + "\" is ambiguous: " + std::to_string(level.size()) +
                  " objects have it");
    }
    return level.front();
}

void LoadContext::resolve() {
    for (const Deferred& d : deferred_) {
        SceneObject* o = findPath(d);
        if (!o) d.at.fail("no object \"" + d.path + "\" in " + file_);
        d.assign(pickOn(*o, d));
    }
    deferred_.clear();
    // Moved out first, so a function that calls afterResolve() does not change the list being
    // walked.
    auto after = std::move(after_);
    after_.clear();
    for (auto& fn : after) fn();
}

// ---------------------------------------------------------------------------------------------
// WriteContext

WriteContext::WriteContext(const Engine& engine, std::vector<const SceneObject*> roots)
    : engine_(&engine), registry_(&Registry::of(engine)), roots_(std::move(roots)) {}

Json WriteContext::objectRef(const SceneObject& object, int componentIndex) const {
    auto withIndex = [&](Json ref, const char* key) {
        if (componentIndex <= 0) return ref;
        Json out = Json::object();
        out[key] = std::move(ref);
        out["index"] = componentIndex;
        return out;
    };
    std::string path = object.name();
    // Climbs from the object to the nearest root, putting each parent's name in front: "Close",
    // "TopBar/Close", "Window/TopBar/Close". The root's own name is part of the path, as findPath
    // expects.
    for (const SceneObject* o = &object;; o = &o->transform().parent()->gameObject()) {
        if (std::find(roots_.begin(), roots_.end(), o) != roots_.end()) {
            // Index 0 is what a bare path means on reading, so only higher indices need the object
            // form.
            if (componentIndex <= 0) return path;
            return withIndex(path, "path");
        }
        if (!o->transform().parent()) break;
        path = o->transform().parent()->gameObject().name() + "/" + path;
    }
    if (const AssetStore* store = engine_->findService<AssetStore>()) {
        if (const std::string* key = store->templateKey(object)) {
            Json out = Json::object();
            out["template"] = *key;
            if (componentIndex > 0) out["index"] = componentIndex;
            return out;
        }
    }
    // Outside what is being written: named for reading, not loadable.
    Json out = Json::object();
    out["external"] = object.path();
    out["scene"] = object.scene().name();
    if (componentIndex > 0) out["index"] = componentIndex;
    return out;
}

Json WriteContext::assetRef(const Asset& asset) const {
    // An asset without a path is described by name and type instead; LoadContext::asset takes only
    // strings and refuses this form.
    if (!asset.assetPath().empty()) return asset.assetPath();
    Json out = Json::object();
    out["runtime"] = asset.name();
    out["type"] = asset.typeName();
    return out;
}

Json WriteContext::layer(int layer) const {
    const std::string& name = engine_->layers().layerToName(layer);
    if (name.empty()) return layer;
    return name;
}

Json WriteContext::layerMask(LayerMask mask) const {
    if (mask == LayerMask::everything()) return "Everything";
    Json names = Json::array();
    for (int i = 0; i < 32; ++i) {
        if (!mask.contains(i)) continue;
        const std::string& name = engine_->layers().layerToName(i);
        // One unnamed layer turns the whole mask into a number, because a list of names would lose
        // that bit. Bits 0 and 5 with layer 5 unnamed give 33, not a partial list.
        if (name.empty()) return mask.value;
        names.push_back(name);
    }
    return names;
}

}  // namespace hw::io
