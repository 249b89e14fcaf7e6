#pragma once
// NvrInteractiveObject: makes a 3D object react to the pointer (the gaze input module's, or any
// other that sends pointer events): an outline that fades in while the object is pointed at
// and out when the pointer leaves, and a dwell click (gaze_reactive.h). The gaze input module
// reads `distance` and `interactionEnabled` on the hit object itself to decide whether the
// gaze reaches it.
//
// Outline: on pointer-enter (with useOutline) a child "<name>_Outline" is made at the object's
// pose with the object's mesh and the resource "Materials/matOutlineOnly", and its "_Outline"
// width follows the fade: outlineStatus 1 fades in at outlineGrowSpeed per second up to
// outlineWidth, 2 fades out and destroys the child at 0, 0 is at rest. A pointer-enter during
// a fade-out starts a new child from width 0. InteractionEnabled(status) fades the outline out
// (whatever the status) and sets interactionEnabled. An object without a mesh filter gets a
// child without mesh or material, so no outline shows.
//
// The object owns its outline child. Main thread only; the update runs once per frame.

#include "gaze/gaze_reactive.h"
#include "platform/engine/math.h"

namespace hw {
class SceneObject;
}
namespace hw::render {
class Material;
class MeshRenderer;
}  // namespace hw::render

namespace hw::gaze {

class NvrInteractiveObject : public GazeReactive {
public:
    static constexpr const char* kOutlineResource = "Materials/matOutlineOnly";

    // Scene settings (distance, clickWithGaze, gazeClickTime in GazeReactive).
    bool interactionEnabled = true;
    bool useOutline = false;
    float outlineWidth = 0.005f;
    float outlineGrowSpeed = 3;  // fade progress per second
    float outlineDepthOffset = 0;
    Color outlineColor = Color::white();

    // State.
    Ref<SceneObject> outlineObject;
    Ref<render::MeshRenderer> outlineRenderer;
    Ref<render::Material> outlineMaterial;
    int outlineStatus = 0;  // 0 none, 1 fading in, 2 fading out
    float outlineLerp = 0;
    float currentOutlineWidth = 0;

    void OnPointerEnter() override;
    void OnPointerExit() override;
    void InteractionEnabled(bool status);
    void SpawnOutlineChild();

    void start() override;
    void update() override;

private:
    void applyOutline();
};

}  // namespace hw::gaze
