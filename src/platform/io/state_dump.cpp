/*
 * Turns live objects into JSON through their reflected fields, and reads or sets one field by
 * name. The dump overloads nest: the engine's calls the scene's for each live scene, which hands
 * each root to writeObject with a context that knows all the scene's roots. getField,
 * referencedObject and setField share fieldOf to get from a component and a name to its FieldInfo.
 * findNonFinite works on a finished dump alone and needs no engine.
 */
#include "platform/io/state_dump.h"

#include "platform/engine/engine.h"
#include "platform/io/field_context.h"
#include "platform/io/object_record.h"
#include "platform/io/type_registry.h"

#include <cmath>
#include <stdexcept>

namespace hw::io {

namespace {

std::vector<const SceneObject*> sceneRoots(const SceneObject& o) {
    const auto& roots = o.scene().roots();
    return {roots.begin(), roots.end()};
}

// typeid of the reference gives the component's dynamic type, so a derived component is looked up
// with its own fields as well as the inherited ones.
const FieldInfo& fieldOf(const Component& c, std::string_view name) {
    const TypeInfo* type = Registry::of(c.engine()).findType(typeid(c));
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

// Object records are the elements of "objects" and "children" arrays; `object` is the path of
// the record `v` is in, `member` the path of `v` inside it.
std::optional<std::string> findNonFiniteIn(const Json& v, const std::string& object,
                                           const std::string& member) {
    // Integers cannot hold NaN or infinity, so only floats are tested.
    if (v.is_number_float() && !std::isfinite(v.get<double>())) {
        return (object.empty() ? std::string("the scene") : object) + ": " + member;
    }
    if (v.is_array()) {
        // A suffix test, because in an engine dump the member has a prefix here, as in
        // "scenes[0].objects".
        const bool records = member.ends_with("objects") || member.ends_with("children");
        for (std::size_t i = 0; i < v.size(); ++i) {
            const Json& e = v[i];
            std::optional<std::string> found;
            if (records && e.is_object() && e.contains("name") && e["name"].is_string()) {
                // A named record extends the object path and starts the member path afresh: below
                // "Window", the child "TopBar" gives object "Window/TopBar" and member "". An
                // element without a string name keeps the object and adds its index to the member.
                const std::string name = e["name"].get<std::string>();
                found = findNonFiniteIn(e, object.empty() ? name : object + "/" + name, "");
            } else {
                found = findNonFiniteIn(e, object, member + "[" + std::to_string(i) + "]");
            }
            if (found) return found;
        }
    }
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string path = member.empty() ? it.key() : member + "." + it.key();
            if (auto found = findNonFiniteIn(it.value(), object, path)) return found;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> findNonFinite(const Json& dump) {
    return findNonFiniteIn(dump, "", "");
}

Json dump(const SceneObject& object) {
    const WriteContext ctx(object.engine(), {&object});
    return writeObject(object, ctx, true);
}

Json dump(const Scene& scene) {
    // An explicit array, so a scene without roots is written as [] and not as null.
    Json objects = Json::array();
    // The engine is reached through the first root, so an empty scene builds no context.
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
    // The flag is answered before the registry is asked, so this works for an unregistered
    // behaviour too.
    if (const auto* b = dynamic_cast<const Behaviour*>(&c); b && name == "enabled") {
        return b->enabled();
    }
    const FieldInfo& f = fieldOf(c, name);
    const WriteContext ctx(c.engine(), sceneRoots(c.gameObject()));
    return f.write(static_cast<const Component*>(&c), ctx);
}

// Has no case for "enabled": unless a field of that name is registered, it throws like any unknown
// name.
const SceneObject* referencedObject(const Component& c, std::string_view name) {
    return fieldOf(c, name).referencedObject(static_cast<const Component*>(&c));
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
        // Turns the lookup's error into one that carries the value's file and path. It has to
        // throw, as f is still null here.
        value.fail(e.what());
    }
    LoadContext ctx(c.engine(), value.file());
    const auto& roots = c.gameObject().scene().roots();
    // Object paths are looked up from these roots, so they are set before resolve() runs.
    ctx.setRoots({roots.begin(), roots.end()});
    ctx.setWritesAfterResolve(true);
    f->read(static_cast<Component*>(&c), value, ctx);
    // read() may leave a reference pending; the field is complete only after this.
    ctx.resolve();
}

void setField(Component& c, std::string_view name, const Json& value) {
    auto doc = std::make_shared<const Json>(value);
    // Taken before the move below empties doc; the reader shares ownership of the copy that root
    // points into.
    const Json* root = doc.get();
    setField(c, name, JsonReader(std::move(doc), root, "setField", std::string(name)));
}

}  // namespace hw::io
