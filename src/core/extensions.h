#pragma once
// Extensions: stateless helpers the window code shares: scaling an object about a pivot, and
// switching a UI button fully off and on again. A component type without fields, so scenes
// may carry it, but every operation is static. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hw {
class SceneObject;
}
namespace hw::ui {
class Button;
}

namespace hw::core {

class Extensions : public Component {
public:
    // Sets target's local scale to newScale and moves it so that `pivot` stays where it is:
    // position = pivot + (position - pivot) x newScale.x / old scale.x. Only the x components
    // make the ratio. Local position and pivot are taken in one space, which is world space
    // for a target without a parent. A target whose x scale is 0 has lost its offset from the
    // pivot: it takes the new scale and keeps its position.
    static void ScaleAround(SceneObject& target, const Vec3& pivot, const Vec3& newScale);

    // Not interactable, click component off, button off: it neither tints nor reacts to any
    // pointer event. Doing it twice changes nothing more.
    static void DisableButton(ui::Button& button);
    // The reverse, in the same order: interactable, click component on, button on.
    static void EnableButton(ui::Button& button);
};

}  // namespace hw::core
