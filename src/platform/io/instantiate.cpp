/*
 * Deep-copies an object tree in two passes, then attaches the copy where it belongs. The first
 * pass creates objects and components in staging and records source-to-copy pairs in a shared
 * CopyContext; the second copies the registered fields, using those pairs to redirect references.
 * copyToStaging() runs both and destroys the partial copy when either throws. The instantiate()
 * overloads then set the name and pose before the copy leaves staging, so the move comes last.
 */
#include "platform/io/instantiate.h"

#include "platform/engine/engine.h"
#include "platform/io/field_context.h"
#include "platform/io/type_registry.h"

#include <stdexcept>

namespace hw::io {

namespace {

// Work item for the second pass. The type was looked up from the source's dynamic type and also
// created the copy, so its fields fit both pointers.
struct ComponentCopy {
    const Component* source;
    Component* copy;
    const TypeInfo* type;
};

class Copier {
public:
    explicit Copier(Engine& engine) : engine_(engine), ctx_(Registry::of(engine)) {}

    // Objects and components first, so every internal reference has its copy when the
    // fields are copied.
    SceneObject& copyTree(const SceneObject& src, Transform* parent) {
        SceneObject& o = engine_.createObjectIn(engine_.staging(), src.name());
        if (parent) {
            o.transform().setParent(parent, false);
        } else {
            // Only the outermost call has no parent. The root is noted before the later steps can
            // throw, so cleanup can find it.
            root_ = &o;
        }
        o.setTag(src.tag());
        o.setLayer(src.layer());
        const Transform& st = src.transform();
        o.transform().setLocalPositionAndRotation(st.localPosition(), st.localRotation());
        o.transform().setLocalScale(st.localScale());
        ctx_.map[&src] = &o;
        ctx_.map[&st] = &o.transform();
        for (const auto& c : src.components()) {
            // The new object already has a transform, filled in by hand above, so the source's is
            // not added again. Destroyed components get neither a copy nor a map entry.
            if (c.get() == &st || c->isDestroyed()) continue;
            const Component& component = *c;
            const TypeInfo* type = ctx_.registry().findType(typeid(component));
            if (!type || !type->canCreate()) {
                throw std::logic_error(
                    "cannot copy '" + src.path() + "': its component type " + c->typeName() +
                    (type ? " has no default constructor" : " is not registered"));
            }
            Component& copy = o.addComponent(type->create());
            ctx_.map[c.get()] = &copy;
            components_.push_back({c.get(), &copy, type});
        }
        for (const Transform* child : st.children()) copyTree(child->gameObject(), &o.transform());
        if (!src.activeSelf()) o.setActive(false);
        return o;
    }

    void copyFields() {
        for (const ComponentCopy& c : components_) {
            for (const FieldInfo* f : c.type->fields()) {
                f->copy(static_cast<Component*>(c.copy), static_cast<const Component*>(c.source),
                        ctx_);
            }
            // The enabled flag is carried over apart from the field list; the copy is touched only
            // when the source is disabled.
            if (const auto* b = dynamic_cast<const Behaviour*>(c.source); b && !b->enabled()) {
                static_cast<Behaviour*>(c.copy)->setEnabled(false);
            }
        }
    }

    // The copy's root once it exists (also after a failure part way).
    SceneObject* root() const { return root_; }

private:
    Engine& engine_;
    SceneObject* root_ = nullptr;
    CopyContext ctx_;
    std::vector<ComponentCopy> components_;
};

enum class Pose { Local, World };

SceneObject& copy(const SceneObject& source, Transform* parent, Pose pose, const Vec3& position,
                  const Quat& rotation, std::string name) {
    Engine& engine = source.engine();
    SceneObject* root = &copyToStaging(source);
    // Done while the copy is still in staging, so awake already sees the final name and pose.
    root->setName(std::move(name));
    if (pose == Pose::World) root->transform().setPositionAndRotation(position, rotation);
    if (parent) {
        // The flag picks the pose that survives the new parent: the world pose just set, or the
        // local one taken from the source.
        root->transform().setParent(parent, pose == Pose::World);
    } else {
        engine.moveToScene(*root, engine.activeScene());
    }
    return *root;
}

}  // namespace

SceneObject& copyToStaging(const SceneObject& source) {
    Engine& engine = source.engine();
    Copier copier(engine);
    try {
        SceneObject& root = copier.copyTree(source, nullptr);
        copier.copyFields();
        return root;
    } catch (...) {
        // Each child is parented right after its creation, so destroying the root takes the whole
        // partial tree with it.
        if (copier.root()) engine.destroyImmediate(*copier.root());
        throw;
    }
}

SceneObject& instantiate(const SceneObject& source, Transform* parent) {
    return copy(source, parent, Pose::Local, {}, {}, source.name() + " (Clone)");
}

SceneObject& instantiate(const SceneObject& source, const Vec3& position, const Quat& rotation,
                         Transform* parent) {
    return copy(source, parent, Pose::World, position, rotation, source.name() + " (Clone)");
}

SceneObject& instantiate(const SceneObject& source, std::string name, Transform* parent) {
    return copy(source, parent, Pose::Local, {}, {}, std::move(name));
}

}  // namespace hw::io
