#pragma once
// BaseRaycaster: a source of pointer hits for the event system. While enabled on an active
// object it is registered with its engine's UI registry, and EventSystem::raycastAll asks
// every registered raycaster in turn.
//
// Implementations: GraphicRaycaster (the rects of one canvas), PhysicsRaycaster (colliders
// seen by one camera). Main thread only.

#include "platform/engine/component.h"
#include "platform/ui/raycast_result.h"

#include <climits>
#include <vector>

namespace hw::ui {

class Canvas;
class PointerEventData;

class BaseRaycaster : public Behaviour {
public:
    // Appends this raycaster's hits for the record's position to `out`.
    virtual void raycast(const PointerEventData& pointer, std::vector<RaycastResult>& out) = 0;
    // The camera whose view the rays go through; null for screen overlays.
    virtual Camera* eventCamera() const = 0;
    // Raycasters with a higher priority come first when their cameras do not decide.
    virtual int sortOrderPriority() const { return INT_MIN; }
    virtual int renderOrderPriority() const { return INT_MIN; }
    // The canvas that draws this raycaster's graphics, or null (physics).
    virtual const Canvas* rootCanvas() const { return nullptr; }

    void onEnable() override;
    void onDisable() override;
};

}  // namespace hw::ui
