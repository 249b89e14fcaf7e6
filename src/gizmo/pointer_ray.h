#pragma once
// The gizmo's picking ray: from the main camera through the pointer, unlimited length,
// against a layer mask. Free function, main thread only, for the gizmo's handle hover and
// the selectable objects' click selection.

#include "platform/engine/layers.h"
#include "platform/physics/raycast_hit.h"

#include <optional>

namespace hw {
class Camera;
class Engine;
}  // namespace hw

namespace hw::gizmo {

// The nearest hit, or nullopt when nothing is hit or the engine has no physics world.
std::optional<physics::RaycastHit> pointerRaycast(
    Engine& engine, const Camera& camera, LayerMask mask,
    physics::QueryTriggerInteraction triggers = physics::QueryTriggerInteraction::UseGlobal);

}  // namespace hw::gizmo
