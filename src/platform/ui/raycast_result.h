#pragma once
// RaycastResult: one hit of the pointer-event system's raycast, from a graphic raycaster (a UI
// rect) or a physics raycaster (a collider).
//
// The object and the raycaster are weak refs: a result kept across frames reads as empty once
// either is destroyed. Main thread only.

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace hw {
class Camera;
class SceneObject;
}  // namespace hw

namespace hw::ui {

class BaseRaycaster;

struct RaycastResult {
    Ref<SceneObject> object;    // what was hit
    Ref<BaseRaycaster> module;  // the raycaster that produced the hit
    float distance = 0;         // along the ray from the camera, metres (0 for overlays)
    Vec3 worldPosition{0};      // the hit point
    Vec3 worldNormal{0};        // surface normal at the hit point
    Vec2 screenPosition{0};     // the pointer position the ray went through
    int depth = 0;              // draw order within its canvas (later drawn = higher)
    int sortingOrder = 0;       // the canvas's sorting order; 0 for colliders
    int index = 0;              // position in the raycaster's own output

    // A hit with a live object and raycaster.
    bool isValid() const { return object && module; }
    SceneObject* gameObject() const { return object.get(); }
    // The raycaster's camera; null when there is no hit or the raycaster has none (overlay
    // canvases).
    Camera* eventCamera() const;
    void clear() { *this = RaycastResult{}; }
};

}  // namespace hw::ui
