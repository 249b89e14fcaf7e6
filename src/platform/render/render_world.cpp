#include "platform/render/render_world.h"

#include "platform/engine/engine.h"

#include <algorithm>

namespace hw::render {

namespace {

// Past this many newcomers in one frame (a template copied in), one walk of the scene is
// cheaper than a binary search for each.
constexpr std::size_t kMaxPlacedOneByOne = 32;
// Up to this many members that left are searched for one by one.
constexpr std::size_t kFewLeavers = 4;

// Where a component comes in a depth-first walk: the scene's place, then the sibling index of
// each object from the root down, then -1 and the component's index, so an object's own
// components come before those of its children. Compared lexicographically.
using ScenePosition = std::vector<int>;

ScenePosition positionOf(const Component& c, const std::vector<Scene*>& scenes) {
    ScenePosition position;
    const SceneObject& object = c.gameObject();
    const auto& components = object.components();
    const auto own = std::find_if(components.begin(), components.end(),
                                  [&](const auto& p) { return p.get() == &c; });
    position.push_back(int(own - components.begin()));
    position.push_back(-1);
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        position.push_back(t->siblingIndex());
    }
    const auto scene = std::find(scenes.begin(), scenes.end(), &object.scene());
    position.push_back(int(scene - scenes.begin()));
    std::reverse(position.begin(), position.end());
    return position;
}

}  // namespace

RenderWorld& RenderWorld::of(Engine& engine) {
    if (RenderWorld* w = engine.findService<RenderWorld>()) return *w;
    return engine.addService<RenderWorld>(engine);
}

void RenderWorld::add(Component& component, Kind kind) {
    // The same component (or a new one at the address of one that left) must not find its
    // old place still taken.
    if (left_.contains(&component)) dropLeavers();
    if (!kinds_.emplace(&component, kind).second) return;
    joined_.push_back(&component);
}

void RenderWorld::remove(Component& component) {
    if (kinds_.erase(&component) == 0) return;
    left_.insert(&component);
}

const std::vector<Component*>& RenderWorld::members(Kind kind) {
    bringUpToDate();
    return lists_[static_cast<std::size_t>(kind)];
}

void RenderWorld::dropLeavers() {
    if (left_.size() <= kFewLeavers) {
        // A plain search per leaver beats a set lookup per member.
        for (const Component* c : left_) {
            for (auto& list : lists_) std::erase(list, c);
            std::erase(joined_, c);
        }
    } else {
        const auto left = [this](const Component* c) { return left_.contains(c); };
        for (auto& list : lists_) std::erase_if(list, left);
        std::erase_if(joined_, left);
    }
    left_.clear();
}

void RenderWorld::bringUpToDate() {
    if (!left_.empty()) dropLeavers();
    if (hierarchy_ != engine_->hierarchyVersion() || joined_.size() > kMaxPlacedOneByOne) {
        sortIntoSceneOrder();
        return;
    }
    for (Component* c : joined_) insertInSceneOrder(*c, kinds_.at(c));
    joined_.clear();
}

void RenderWorld::insertInSceneOrder(Component& component, Kind kind) {
    auto& list = lists_[static_cast<std::size_t>(kind)];
    const std::vector<Scene*> scenes = engine_->liveScenes();
    const ScenePosition position = positionOf(component, scenes);
    const auto at = std::upper_bound(list.begin(), list.end(), position,
                                     [&](const ScenePosition& p, const Component* member) {
                                         return p < positionOf(*member, scenes);
                                     });
    list.insert(at, &component);
}

void RenderWorld::sortIntoSceneOrder() {
    for (auto& list : lists_) list.clear();
    if (!kinds_.empty()) {
        engine_->forEachObject(false, [&](const SceneObject& o) {
            for (const auto& c : o.components()) {
                const auto it = kinds_.find(c.get());
                if (it != kinds_.end())
                    lists_[static_cast<std::size_t>(it->second)].push_back(c.get());
            }
            return true;
        });
    }
    joined_.clear();
    hierarchy_ = engine_->hierarchyVersion();
}

}  // namespace hw::render
