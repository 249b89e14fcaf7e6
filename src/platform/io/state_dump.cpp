#include "platform/io/state_dump.h"

#include "platform/engine/engine.h"
#include "platform/io/field_context.h"
#include "platform/io/object_record.h"
#include "platform/io/type_registry.h"

#include <stdexcept>

namespace hw::io {

namespace {

std::vector<const SceneObject*> sceneRoots(const SceneObject& o) {
    const auto& roots = o.scene().roots();
    return {roots.begin(), roots.end()};
}

const FieldInfo& fieldOf(const Component& c, std::string_view name) {
    const TypeInfo* type = registry::findType(typeid(c));
    if (!type) {
        throw std::invalid_argument("component type " + c.typeName() + " is not registered");
    }
    const FieldInfo* f = type->field(name);
    if (!f) {
        throw std::invalid_argument("unknown field \"" + std::string(name) + "\" of " +
                                    type->name() + " (fields: " + type->fieldList() + ")");
    }
    return *f;
}

}  // namespace

Json dump(const SceneObject& object) {
    const WriteContext ctx(object.engine(), {&object});
    return writeObject(object, ctx, true);
}

Json dump(const Scene& scene) {
    Json objects = Json::array();
    if (!scene.roots().empty()) {
        const WriteContext ctx(scene.roots().front()->engine(), sceneRoots(*scene.roots().front()));
        for (const SceneObject* root : scene.roots())
            objects.push_back(writeObject(*root, ctx, true));
    }
    return {{"name", scene.name()}, {"objects", std::move(objects)}};
}

Json dump(const Engine& engine) {
    Json scenes = Json::array();
    for (const Scene* s : engine.liveScenes()) scenes.push_back(dump(*s));
    return {{"scenes", std::move(scenes)}};
}

Json getField(const Component& c, std::string_view name) {
    if (const auto* b = dynamic_cast<const Behaviour*>(&c); b && name == "enabled") {
        return b->enabled();
    }
    const FieldInfo& f = fieldOf(c, name);
    const WriteContext ctx(c.engine(), sceneRoots(c.gameObject()));
    return f.write(static_cast<const Component*>(&c), ctx);
}

void setField(Component& c, std::string_view name, const JsonReader& value) {
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && name == "enabled") {
        b->setEnabled(value.asBool());
        return;
    }
    const FieldInfo* f = nullptr;
    try {
        f = &fieldOf(c, name);
    } catch (const std::invalid_argument& e) {
        value.fail(e.what());
    }
    LoadContext ctx(c.engine(), value.file());
    const auto& roots = c.gameObject().scene().roots();
    ctx.setRoots({roots.begin(), roots.end()});
    ctx.setWritesAfterResolve(true);
    f->read(static_cast<Component*>(&c), value, ctx);
    ctx.resolve();
}

void setField(Component& c, std::string_view name, const Json& value) {
    auto doc = std::make_shared<const Json>(value);
    const Json* root = doc.get();
    setField(c, name, JsonReader(std::move(doc), root, "setField", std::string(name)));
}

}  // namespace hw::io
