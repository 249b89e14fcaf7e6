#pragma once
// The object record of scene and template files, read and written through the reflection:
//   {"name", "tag", "layer", "active", "transform": {"position", "rotation", "scale"},
//    "components": [{"type", "enabled", <fields>...}], "children": [...], "state": {...}}
// With "template": path the object is a copy of that template; the record's other members
// then change or add to the copy.
// "state" holds engine facts that dumps add (activeInHierarchy, world pose, ...); reading
// ignores it, so a dump loads back as the scene it shows. Main-thread only.

#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/io/field_context.h"
#include "platform/io/json_reader.h"

#include <vector>

namespace hw::io {

// Builds objects from records into an inert scene; references resolve through the context.
class ObjectBuilder {
public:
    ObjectBuilder(Scene& target, LoadContext& ctx) : target_(&target), ctx_(&ctx) {}

    // A root object (parent null) or a child of `parent`, with its subtree.
    SceneObject& build(const JsonReader& record, Transform* parent);
    // The root objects built so far, in file order.
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Destroys everything built (after a failed load).
    void destroyAll();

private:
    void readTransform(Transform& t, const JsonReader& in) const;
    void readComponent(SceneObject& o, const JsonReader& in) const;

    Scene* target_;
    LoadContext* ctx_;
    std::vector<SceneObject*> roots_;
};

// The record of an object and its subtree; withState adds the engine facts.
Json writeObject(const SceneObject& object, const WriteContext& ctx, bool withState);
// The record of one component: {"type", "enabled" (behaviours), fields..., "state"}.
Json writeComponent(const Component& component, const WriteContext& ctx, bool withState);

}  // namespace hw::io
