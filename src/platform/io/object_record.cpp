/*
 * Turns object records into live scene objects and writes objects back as records. Building goes
 * depth first: the object is created or copied from its template, then takes its own members, pose
 * and components, and then its children recurse with its transform as parent. Field values pass
 * through the registry's FieldInfo entries, which may put off the final write until the context
 * has resolved references. Writing walks the same tree, reading live values through the same
 * entries.
 */
#include "platform/io/object_record.h"

#include "platform/engine/engine.h"
#include "platform/io/field_codecs.h"
#include "platform/io/scene_file.h"
#include "platform/io/type_registry.h"

namespace hw::io {

namespace {
Json vec3(const Vec3& v) {
    return Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)});
}
// Order is x, y, z, w, so the identity rotation is written as [0, 0, 0, 1].
Json quat(const Quat& q) {
    return Json::array({floatJson(q.x), floatJson(q.y), floatJson(q.z), floatJson(q.w)});
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Reading

SceneObject& ObjectBuilder::build(const JsonReader& record, Transform* parent) {
    if (!record.isObject()) record.expected("an object record");
    record.expectOnly({"name", "template", "tag", "layer", "active", "transform", "components",
                       "children", "state"});
    Engine& engine = ctx_->engine();
    SceneObject* made = nullptr;
    if (auto templ = record.find("template")) {
        // A template instance: a copy of the template, then the record's own members.
        const auto name = record.find("name");
        const std::string ownName = name ? name->asString() : "";
        made = &copyTemplate(engine, ctx_->templateToCopy(*templ), *target_);
        if (name) made->setName(ownName);
    } else {
        // A plain object must have a name, hence at(); a template instance may omit it and then
        // keeps the name its copy came with.
        ctx_->countObjects(1, record);
        made = &engine.createObjectIn(*target_, record.at("name").asString());
    }
    SceneObject& o = *made;
    if (parent) {
        o.transform().setParent(parent, false);
    } else {
        // Recorded before the rest of the record is read, so if a later member fails, destroyAll
        // still finds this object.
        roots_.push_back(&o);
    }
    if (auto tag = record.find("tag")) o.setTag(tag->asString());
    if (auto layer = record.find("layer")) {
        if (layer->isString()) {
            const std::string name = layer->asString();
            // The test is for a missing result, not for zero, so a name that maps to layer 0 is
            // accepted.
            const auto number = ctx_->layer(name);
            if (!number) layer->fail("unknown layer \"" + name + "\"");
            o.setLayer(*number);
        } else {
            const int number = layer->asInt();
            if (number < 0 || number > 31) layer->expected("a layer name or a number from 0 to 31");
            o.setLayer(number);
        }
    }
    if (auto active = record.find("active")) o.setActive(active->asBool());
    if (auto t = record.find("transform")) readTransform(o.transform(), *t);
    // Each record adds a component, also on a template instance; none is matched against the
    // components the copy already has.
    if (auto components = record.find("components")) {
        for (const JsonReader& c : components->items()) readComponent(o, c);
    }
    if (auto children = record.find("children")) {
        for (const JsonReader& c : children->items()) build(c, &o.transform());
    }
    return o;
}

// Absent members leave the current value alone: {"position": [1, 0, 0]} on a template copy moves
// it but keeps the copy's rotation and scale.
void ObjectBuilder::readTransform(Transform& t, const JsonReader& in) const {
    in.expectOnly({"position", "rotation", "scale"});
    if (auto p = in.find("position")) t.setLocalPosition(p->asVec3());
    if (auto r = in.find("rotation")) t.setLocalRotation(r->asRotation());
    if (auto s = in.find("scale")) t.setLocalScale(s->asVec3());
}

// The type is fully checked before anything is added, so an unknown or abstract type leaves the
// object without a new component.
void ObjectBuilder::readComponent(SceneObject& o, const JsonReader& in) const {
    if (!in.isObject()) in.expected("a component record {\"type\": ..., fields...}");
    const JsonReader typeAt = in.at("type");
    const std::string typeName = typeAt.asString();
    if (typeName == "Transform") {
        typeAt.fail("the transform is the object's \"transform\" member, not a component record");
    }
    const Registry& registry = ctx_->registry();
    const TypeInfo* type = registry.findType(typeName);
    if (!type || !type->isComponent()) {
        const std::string guess = registry.closestComponentType(typeName);
        typeAt.fail("unknown component type " + quotedText(typeName) +
                    (guess.empty() ? " (registered modules: " + registry.moduleList() + ")"
                                   : " (did you mean " + guess + "?)"));
    }
    if (!type->canCreate()) {
        typeAt.fail("component type " + typeName +
                    " cannot be added from a file (it is abstract or has no default constructor)");
    }
    // Attached before its fields are read. Deferred field writes hold a pointer to this component,
    // so it must stay alive until the context runs them.
    Component& c = o.addComponent(type->create());
    for (const auto& [key, value] : in.members()) {
        if (key == "type" || key == "state") continue;
        if (key == "enabled") {
            auto* b = dynamic_cast<Behaviour*>(&c);
            if (!b) value.fail(typeName + " has no enabled flag (it is not a Behaviour)");
            b->setEnabled(value.asBool());
            continue;
        }
        const FieldInfo* f = type->field(key);
        if (!f) {
            value.fail("unknown field " + quotedText(key) + " of " + typeName +
                       " (fields: " + type->fieldList() + ")");
        }
        // Fields take a void pointer and cast it back to Component* before going down to the owner
        // type, so exactly a Component* must be passed.
        f->read(static_cast<Component*>(&c), value, *ctx_);
    }
}

// Goes from the newest root to the oldest. Clearing the list drops the dangling pointers and makes
// a second call harmless.
void ObjectBuilder::destroyAll() {
    Engine& engine = ctx_->engine();
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) engine.destroyImmediate(**it);
    roots_.clear();
}

// ---------------------------------------------------------------------------------------------
// Writing

Json writeComponent(const Component& c, const WriteContext& ctx, bool withState) {
    Json out = Json::object();
    out["type"] = c.typeName();
    if (const auto* b = dynamic_cast<const Behaviour*>(&c)) out["enabled"] = b->enabled();
    // Looked up by the runtime type; without a registration the record holds no fields, just the
    // type name, the enabled flag of behaviours and any state.
    if (const TypeInfo* type = ctx.registry().findType(typeid(c))) {
        for (const FieldInfo* f : type->fields()) {
            out[f->name()] = f->write(static_cast<const Component*>(&c), ctx);
        }
    }
    if (withState) out["state"] = {{"isActiveAndEnabled", c.isActiveAndEnabled()}};
    return out;
}

// No "template" member is ever written: an instance comes out in full, with its copied components
// and children.
Json writeObject(const SceneObject& o, const WriteContext& ctx, bool withState) {
    Json out = Json::object();
    const Transform& t = o.transform();
    out["name"] = o.name();
    out["tag"] = o.tag();
    out["layer"] = ctx.layer(o.layer());
    out["active"] = o.activeSelf();
    out["transform"] = {{"position", vec3(t.localPosition())},
                        {"rotation", quat(t.localRotation())},
                        {"scale", vec3(t.localScale())}};
    Json components = Json::array();
    for (const auto& c : o.components()) {
        // The transform has its own member, and readComponent rejects it as a component record.
        if (c.get() == &t || c->isDestroyed()) continue;
        components.push_back(writeComponent(*c, ctx, withState));
    }
    out["components"] = std::move(components);
    if (t.childCount() > 0) {
        Json children = Json::array();
        for (const Transform* child : t.children()) {
            children.push_back(writeObject(child->gameObject(), ctx, withState));
        }
        out["children"] = std::move(children);
    }
    if (withState) {
        // World values, unlike the local pose under "transform".
        out["state"] = {{"activeInHierarchy", o.activeInHierarchy()},
                        {"position", vec3(t.position())},
                        {"rotation", quat(t.rotation())},
                        {"eulerAngles", vec3(t.eulerAngles())},
                        {"lossyScale", vec3(t.lossyScale())}};
    }
    return out;
}

}  // namespace hw::io
