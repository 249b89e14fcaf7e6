#pragma once
// CanvasGroup: settings for a UI subtree. The alphas of all groups from an element up to its
// canvas multiply into the element's drawn alpha; if any of them is not interactable, the
// selectables below react to no pointer event; if any does not block raycasts, the graphics
// below are not hit. A group with ignoreParentGroups stops the walk.

#include "platform/engine/component.h"

namespace hw::ui {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// The combined settings of the enabled groups on `object` and its parents.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState groupStateOf(const SceneObject& object);

}  // namespace hw::ui
