#pragma once
// NvrGazePointer: what the gaze input module tells the visible mark of the gaze (a reticle)
// about the gaze. The module holds one registered pointer in NvrGazeInputModule::gazePointer
// and calls it from its processing step and its deactivation; it never owns it. Reticles
// register themselves while they are enabled (nvr_reticle_dot.h, nvr_reticle_ring.h).
//
// `camera` is the event camera of the module's pointer record at the moment of the call and
// may be null; `intersectionPosition` is a world point in metres. Main thread only.

#include "platform/engine/math.h"

namespace hw {
class Camera;
class SceneObject;
}  // namespace hw

namespace hw::gaze {

class NvrGazePointer {
public:
    virtual ~NvrGazePointer() = default;

    // Not called by the module.
    virtual void OnGazeEnabled() = 0;
    // At deactivation of the module, after OnGazeExit.
    virtual void OnGazeDisabled() = 0;
    // The gaze moved onto a new object.
    virtual void OnGazeStart(Camera* camera, SceneObject& targetObject,
                             const Vec3& intersectionPosition, bool isInteractive) = 0;
    // The gaze rests on the object of the previous step.
    virtual void OnGazeStay(Camera* camera, SceneObject& targetObject,
                            const Vec3& intersectionPosition, bool isInteractive) = 0;
    // The object gazed in the previous step is no longer gazed.
    virtual void OnGazeExit(Camera* camera, SceneObject& targetObject) = 0;
    // A press the module handles.
    virtual void OnGazeTriggerStart(Camera* camera) = 0;
    // A pending press is released (before its pointer-up).
    virtual void OnGazeTriggerEnd(Camera* camera) = 0;
    // The pointer's size as radii per metre of distance; not called by the module.
    virtual void GetPointerRadius(float& innerRadius, float& outerRadius) = 0;
};

}  // namespace hw::gaze
