#pragma once
// CanvasGroup: settings for a UI subtree. The alphas of all groups from an element up to its
// canvas multiply into the element's drawn alpha; if any of them is not interactable, the
// selectables below react to no pointer event; if any does not block raycasts, the graphics
// below are not hit. A group with ignoreParentGroups stops the walk.
//
// CanvasGroupLookup is what an element keeps to combine its groups every frame: it finds the
// groups on its object and the parents once and again only after some hierarchy or component
// list changed (SceneObject::structureCount), and reads their settings each time, so a change
// of a setting shows at once. Main thread only; owned by the element that asks.

#include "platform/engine/component.h"

#include <cstdint>
#include <vector>

namespace hw::ui {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// The combined settings of the enabled groups on an object and its parents.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class CanvasGroupLookup {
public:
    // `object` is the same every time (the asking element's own).
    GroupState stateOf(const SceneObject& object);

private:
    struct Found {
        const CanvasGroup* group;
        int level;  // 0 on the object itself, 1 on its parent, ...
    };
    std::uint64_t structureSeen_ = 0;  // SceneObject::structureCount() when looked up
    bool valid_ = false;
    std::vector<Found> groups_;  // from the object up to the root
};

}  // namespace hw::ui
