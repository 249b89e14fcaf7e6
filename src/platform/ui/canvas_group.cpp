#include "platform/ui/canvas_group.h"

#include "platform/engine/engine.h"
#include "platform/io/reflection.h"

namespace hw::ui {
namespace {
const auto registration = io::registerComponent<CanvasGroup>("CanvasGroup")
                              .field("alpha", &CanvasGroup::alpha)
                              .field("interactable", &CanvasGroup::interactable)
                              .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
                              .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}  // namespace

GroupState groupStateOf(const SceneObject& object) {
    GroupState state;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : t->gameObject().getComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            state.alpha *= g->alpha;
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return state;
}

}  // namespace hw::ui
