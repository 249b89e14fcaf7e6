#include "platform/io/scene_file.h"

#include "platform/io/asset_store.h"
#include "platform/io/field_context.h"
#include "platform/io/instantiate.h"
#include "platform/io/object_record.h"

#include <stdexcept>

namespace hw::io {

namespace {

// "layers": {"Gizmo": 8}: user layer names the file's objects may use; applied to the
// engine once the file has loaded.
void readLayers(const JsonReader& file, LoadContext& ctx) {
    auto layers = file.find("layers");
    if (!layers) return;
    const Layers& engineLayers = ctx.engine().layers();
    for (const auto& [name, value] : layers->members()) {
        const int number = value.asInt();
        if (number < 6 || number > 31) value.expected("a user layer number from 6 to 31");
        // The pair must agree with the engine both ways. {"Gizmo": 8} passes if layer 8 is unnamed
        // or already "Gizmo"; it fails if 8 has another name or, in the next check, if "Gizmo" is
        // some other layer.
        const std::string& current = engineLayers.layerToName(number);
        if (!current.empty() && current != name) {
            value.fail("layer " + std::to_string(number) + " is already named \"" + current + "\"");
        }
        if (auto other = engineLayers.nameToLayer(name); other && *other != number) {
            value.fail("layer name \"" + name + "\" is already layer " + std::to_string(*other));
        }
        ctx.declareLayer(name, number);
    }
}

void applyLayers(const LoadContext& ctx) {
    for (const auto& [name, number] : ctx.declaredLayers())
        ctx.engine().layers().setName(number, name);
}

}  // namespace

Scene& loadScene(Engine& engine, const std::filesystem::path& file, LoadSceneMode mode) {
    return loadScene(engine, JsonReader::load(file), mode);
}

Scene& loadScene(Engine& engine, const JsonReader& file, LoadSceneMode mode) {
    if (!file.isObject()) file.expected("a scene object {\"name\", \"layers\", \"objects\"}");
    file.expectOnly({"name", "layers", "objects"});
    LoadContext ctx(engine, file.file());
    ObjectBuilder builder(engine.staging(), ctx);
    // The fallback name is the file name without its extension: "scenes/browser.json" gives
    // "browser".
    std::string name = std::filesystem::path(file.file()).stem().string();
    try {
        name = file.get("name", name);
        readLayers(file, ctx);
        for (const JsonReader& record : file.at("objects").items()) builder.build(record, nullptr);
        // Resolving waits until all records are built, since a reference may point to an object
        // further down the file.
        ctx.setRoots(builder.roots());
        ctx.resolve();
    } catch (...) {
        builder.destroyAll();
        throw;
    }
    applyLayers(ctx);
    // Reached only when the whole file is good, so a failed load throws before the engine is asked
    // for a new scene.
    Scene& scene = engine.loadScene(name, mode);
    engine.moveToScene(builder.roots(), scene);
    return scene;
}

namespace {

// The template being read or built, on the store's chain while it is (cycle detection).
class LoadingTemplate {
public:
    LoadingTemplate(AssetStore& store, const std::string& key)
        : loading_(store.loadingTemplates()) {
        loading_.push_back(key);
    }
    ~LoadingTemplate() { loading_.pop_back(); }
    LoadingTemplate(const LoadingTemplate&) = delete;
    LoadingTemplate& operator=(const LoadingTemplate&) = delete;

private:
    std::vector<std::string>& loading_;
};

// Counts what a record makes, walking its children and the templates it copies (reading
// their files), with the object limit checked where the build checks it. Members that are
// not of their form are left to the build, which names them.
void countRecord(const JsonReader& record, LoadContext& ctx) {
    if (!record.isObject()) return;
    if (auto templ = record.find("template")) {
        ctx.templateToCopy(*templ);
    } else {
        ctx.countObjects(1, record);
    }
    auto children = record.find("children");
    if (!children || !children->isArray()) return;
    for (const JsonReader& child : children->items()) countRecord(child, ctx);
}

// Builds the template's object in `target` from its file, with its own references resolved
// against it. A failure destroys what was built and forgets the file.
SceneObject& buildTemplate(Engine& engine, const std::string& key, Scene& target) {
    AssetStore& store = AssetStore::of(engine);
    const JsonReader file = *store.templateFile(key);
    LoadingTemplate loading(store, key);
    LoadContext ctx(engine, file.file());
    ObjectBuilder builder(target, ctx);
    try {
        readLayers(file, ctx);
        builder.build(file.at("object"), nullptr);
        ctx.setRoots(builder.roots());
        ctx.resolve();
    } catch (...) {
        builder.destroyAll();
        if (!store.cachedTemplate(key)) store.forgetTemplate(key);
        throw;
    }
    applyLayers(ctx);
    return *builder.roots().front();
}

}  // namespace

void loadTemplateFile(Engine& engine, const std::string& key) {
    AssetStore& store = AssetStore::of(engine);
    if (store.templateFile(key)) return;
    JsonReader file = JsonReader::load(store.resolve(key));
    if (!file.isObject()) file.expected("a template object {\"layers\", \"object\"}");
    file.expectOnly({"layers", "object"});
    LoadingTemplate loading(store, key);
    LoadContext ctx(engine, file.file());
    countRecord(file.at("object"), ctx);
    store.addTemplateFile(key, std::move(file), ctx.objectsMade());
}

SceneObject& copyTemplate(Engine& engine, const std::string& key, Scene& target) {
    // A built tree is what code and set steps see and may have changed: copies follow it.
    if (SceneObject* root = AssetStore::of(engine).cachedTemplate(key)) {
        SceneObject& copy = copyToStaging(*root);
        if (&target != &engine.staging()) engine.moveToScene(copy, target);
        return copy;
    }
    return buildTemplate(engine, key, target);
}

SceneObject& loadTemplate(Engine& engine, std::string_view path) {
    AssetStore& store = AssetStore::of(engine);
    const std::string key = store.normalise(path);
    if (SceneObject* cached = store.cachedTemplate(key)) return *cached;
    loadTemplateFile(engine, key);
    SceneObject& root = buildTemplate(engine, key, engine.templates());
    store.setTemplateRoot(key, root);
    return root;
}

}  // namespace hw::io
