/*
 * Keeps a per-registry list of named component operations and runs the calls that scenes make to
 * them. A call resolves its target object, then a component on it, then the operation, and the
 * first step that fails returns its error text.
 */
#include "platform/ui/scene_operation.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

#include <vector>

namespace hw::ui {

// The operations registered with one registry.
struct SceneOperations {
    std::vector<SceneOperation> all;
};

void detail::addOperation(io::Registry& registry, SceneOperation op) {
    registry.part<SceneOperations>().all.push_back(std::move(op));
}

const SceneOperation* findOperation(const Component& component, std::string_view method) {
    const auto* operations = io::Registry::of(component.engine()).findPart<SceneOperations>();
    if (!operations) return nullptr;
    for (const SceneOperation& op : operations->all) {
        // The first match in registration order wins. The returned pointer points into the vector,
        // so a later registration may invalidate it.
        if (op.method == method && op.isInstance(component)) return &op;
    }
    return nullptr;
}

std::string runSceneCall(const SceneCall& call, BaseEventData& data) {
    SceneObject* target = call.target.get();
    if (!target) return "the target object is missing";
    const io::TypeInfo* type = io::Registry::of(target->engine()).findType(call.component);
    Component* component = nullptr;
    for (const auto& c : target->components()) {
        if (c->isDestroyed()) continue;
        // A registered type also matches components derived from it; an unregistered name must
        // equal the type name exactly. The first live match is taken, even if only a later one has
        // the operation.
        if (type ? type->isInstance(*c) : c->typeName() == call.component) {
            component = c.get();
            break;
        }
    }
    if (!component) {
        return "'" + target->path() + "' has no component '" + call.component + "'";
    }
    const SceneOperation* op = findOperation(*component, call.method);
    if (!op) return "component '" + call.component + "' has no operation '" + call.method + "'";
    return op->invoke(*component, call, data);
}

}  // namespace hw::ui
