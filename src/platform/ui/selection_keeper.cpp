/*
 * Searches an object and its parents for an enabled SelectionKeeper, which press handling and
 * controls ask about before changing the selection.
 */
#include "platform/ui/selection_keeper.h"

#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/ui/register_module.h"

namespace hw::ui {

void registerSelectionKeeper(io::Registry& registry) {
    io::registerComponent<SelectionKeeper>(registry, "SelectionKeeper");
}

bool keepsSelection(const SceneObject* object) {
    if (!object || !object->isAlive()) return false;
    for (const Transform* t = &object->transform(); t; t = t->parent()) {
        for (const SelectionKeeper* k : t->gameObject().getComponents<SelectionKeeper>()) {
            // A disabled keeper does not end the search; one higher up still counts.
            if (k->isActiveAndEnabled()) return true;
        }
    }
    return false;
}

}  // namespace hw::ui
