#pragma once
// RenderWorld: the engine service that knows what there is to draw: every mesh renderer, line
// renderer and canvas that is enabled on an active object. They join in onEnable and leave in
// onDisable (which deactivation and destruction run first), so the GL renderer draws from
// these lists instead of walking the scene for every camera of every frame, and inactive
// objects cost it nothing.
//
// Each list is in scene order: depth first over the live scenes as Engine::forEachObject
// visits them, and an object's components in their order, which is where the renderer's
// stable sorts start from. Members that leave are taken out of their lists together, when the
// lists are next asked for (so destroying many costs each the same); one that joins is put in
// its place by a binary search over the list (comparing positions in the hierarchy).
// The whole scene is walked only when the order of the members already there may have
// changed (Engine::hierarchyVersion(): an active subtree moved), or when more joined at once
// than a walk costs. A still scene, or a behaviour switched on or off, costs one comparison
// per frame. Added to an engine by RenderWorld::of(engine) on first use.
// Main thread only; filled by the components' lifecycle, read by the renderer in step 9.

#include "platform/engine/service.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hw {
class Component;
class Engine;
}  // namespace hw

namespace hw::render {

class RenderWorld final : public EngineService {
public:
    enum class Kind { Mesh, Line, Canvas };

    explicit RenderWorld(Engine& engine) : engine_(&engine) {}
    // The engine's render world, added on first call.
    static RenderWorld& of(Engine& engine);

    // Joins `component` as a member of `kind`; joining twice changes nothing.
    void add(Component& component, Kind kind);
    void remove(Component& component);
    // The members of a kind, in scene order.
    const std::vector<Component*>& members(Kind kind);

private:
    void bringUpToDate();
    // Takes the members that left out of the lists.
    void dropLeavers();
    void sortIntoSceneOrder();
    void insertInSceneOrder(Component& component, Kind kind);

    Engine* engine_;
    std::unordered_map<const Component*, Kind> kinds_;
    std::array<std::vector<Component*>, 3> lists_;
    std::vector<Component*> joined_;  // members not yet in their list
    // Members that left but may still be in a list (or in joined_); only compared by address,
    // never dereferenced, since their memory may be gone.
    std::unordered_set<const Component*> left_;
    std::uint64_t hierarchy_ = 0;  // Engine::hierarchyVersion() the lists are ordered by
};

}  // namespace hw::render
