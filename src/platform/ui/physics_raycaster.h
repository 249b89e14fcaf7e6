#pragma once
// PhysicsRaycaster: the raycaster of one camera (on the camera's object) against colliders.
// The ray goes from the camera through the pointer, from the near to the far clip plane, and
// hits every collider on a layer in both eventMask and the camera's culling mask, nearest
// first (trigger colliders as the physics world's global setting says). Needs the engine's
// PhysicsWorld; without one it hits nothing.

#include "platform/engine/layers.h"
#include "platform/ui/base_raycaster.h"

namespace hw::ui {

class PhysicsRaycaster : public BaseRaycaster {
public:
    LayerMask eventMask = LayerMask::everything();
    int maxRayIntersections = 0;  // 0: every hit

    void raycast(const PointerEventData& pointer, std::vector<RaycastResult>& out) override;
    Camera* eventCamera() const override;
    LayerMask finalEventMask() const;
};

}  // namespace hw::ui
