#include "platform/render/render_world.h"

#include "platform/engine/engine.h"

namespace hw::render {

RenderWorld& RenderWorld::of(Engine& engine) {
    if (RenderWorld* w = engine.findService<RenderWorld>()) return *w;
    return engine.addService<RenderWorld>(engine);
}

void RenderWorld::add(Component& component, Kind kind) {
    if (!kinds_.emplace(&component, kind).second) return;
    lists_[static_cast<std::size_t>(kind)].push_back(&component);
    dirty_ = true;
}

void RenderWorld::remove(Component& component) {
    const auto it = kinds_.find(&component);
    if (it == kinds_.end()) return;
    std::erase(lists_[static_cast<std::size_t>(it->second)], &component);
    kinds_.erase(it);
}

const std::vector<Component*>& RenderWorld::members(Kind kind) {
    if (dirty_ || hierarchy_ != engine_->structureVersion()) sortIntoSceneOrder();
    return lists_[static_cast<std::size_t>(kind)];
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
    dirty_ = false;
    hierarchy_ = engine_->structureVersion();
}

}  // namespace hw::render
