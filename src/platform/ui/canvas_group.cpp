/*
 * Resolves the canvas group settings that apply to one object by folding the enabled groups on it
 * and its parents into a single GroupState. The hierarchy walk is cached until the structure
 * version changes, while the settings themselves are read anew on each call.
 */
#include "platform/ui/canvas_group.h"

#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/ui/register_module.h"

namespace hw::ui {

void registerCanvasGroup(io::Registry& registry) {
    io::registerComponent<CanvasGroup>(registry, "CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

GroupState CanvasGroupLookup::stateOf(const SceneObject& object) {
    // The cached group pointers are raw, so this check has to come before they are read.
    if (!valid_ || structureSeen_ != object.engine().structureVersion()) {
        groups_.clear();
        int level = 0;
        for (const Transform* t = &object.transform(); t; t = t->parent(), ++level) {
            for (const CanvasGroup* g : t->gameObject().getComponents<CanvasGroup>()) {
                groups_.push_back({g, level});
            }
        }
        structureSeen_ = object.engine().structureVersion();
        valid_ = true;
    }
    GroupState state;
    bool stop = false;
    int level = 0;
    for (const Found& found : groups_) {
        // A group that ignores its parents ends the walk after the groups of its own object.
        if (stop && found.level != level) break;
        level = found.level;
        const CanvasGroup& g = *found.group;
        // A disabled group is skipped whole, its ignoreParentGroups included, so the walk goes on
        // past it.
        if (!g.enabled()) continue;
        // Alphas of 0.5 here and 0.5 on the parent give 0.25.
        state.alpha *= g.alpha;
        state.interactable = state.interactable && g.interactable;
        state.blocksRaycasts = state.blocksRaycasts && g.blocksRaycasts;
        stop = stop || g.ignoreParentGroups;
    }
    return state;
}

}  // namespace hw::ui
