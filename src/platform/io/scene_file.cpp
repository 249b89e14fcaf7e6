#include "platform/io/scene_file.h"

#include "platform/io/asset_store.h"
#include "platform/io/field_context.h"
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
    std::string name = std::filesystem::path(file.file()).stem().string();
    try {
        name = file.get("name", name);
        readLayers(file, ctx);
        for (const JsonReader& record : file.at("objects").items()) builder.build(record, nullptr);
        ctx.setRoots(builder.roots());
        ctx.resolve();
    } catch (...) {
        builder.destroyAll();
        throw;
    }
    applyLayers(ctx);
    Scene& scene = engine.loadScene(name, mode);
    engine.moveToScene(builder.roots(), scene);
    return scene;
}

SceneObject& loadTemplate(Engine& engine, std::string_view path) {
    AssetStore& store = AssetStore::of(engine);
    const std::string key = store.normalise(path);
    if (SceneObject* cached = store.cachedTemplate(key)) return *cached;

    const JsonReader file = JsonReader::load(store.resolve(key));
    if (!file.isObject()) file.expected("a template object {\"layers\", \"object\"}");
    file.expectOnly({"layers", "object"});
    auto& loading = store.loadingTemplates();
    loading.push_back(key);
    LoadContext ctx(engine, file.file());
    ObjectBuilder builder(engine.templates(), ctx);
    try {
        readLayers(file, ctx);
        builder.build(file.at("object"), nullptr);
        ctx.setRoots(builder.roots());
        ctx.resolve();
    } catch (...) {
        loading.pop_back();
        builder.destroyAll();
        throw;
    }
    loading.pop_back();
    applyLayers(ctx);
    SceneObject& root = *builder.roots().front();
    store.addTemplate(key, root, ctx.objectsMade());
    return root;
}

}  // namespace hw::io
