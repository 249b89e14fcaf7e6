#pragma once
// Reticle: what the dot and the ring reticle share — the gaze-pointer registration, the mesh
// built once at start-up, the material instance they write their size to, and the size
// animation.
//
// While enabled a reticle is the gaze input module's gaze pointer (the last one enabled
// wins); when disabled it clears the slot only if the slot still holds it. Start-up builds
// the mesh (into the object's mesh filter, added when missing), takes the renderer's own
// material, puts the renderer on the sorting layer "Reticle" and lets the shader choose the
// render queue. Without a renderer start-up stops after the mesh (logged) and no parameter is
// ever written. reticleSegments outside 3..4096 is clamped (logged).
//
// The reticle object sits at the camera looking along its forward axis (a child of the
// camera without offset): the gaze distance is the local z of the gazed point. The reticle
// owns its mesh; the renderer owns the material instance. Main thread only.

#include "gaze/nvr_gaze_pointer.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

#include <memory>
#include <string_view>

namespace hw::render {
class Material;
class Mesh;
}  // namespace hw::render

namespace hw::gaze {

class Reticle : public Behaviour, public NvrGazePointer {
public:
    static constexpr const char* kSortingLayer = "Reticle";

    // Scene settings.
    int reticleSegments = 20;
    float reticleGrowthSpeed = 8;

    // The renderer's own material instance, set at start-up.
    Ref<render::Material> materialComp;

    void OnGazeEnabled() override {}
    void OnGazeDisabled() override {}
    void OnGazeTriggerStart(Camera*) override {}
    void OnGazeTriggerEnd(Camera*) override {}

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override { UpdateDiameters(); }

    virtual void CreateReticleVertices();
    virtual void UpdateDiameters() = 0;

protected:
    // The reticle's unit mesh for this many segments.
    virtual std::unique_ptr<render::Mesh> buildMesh(int segments) const = 0;
    virtual std::string_view typeLabel() const = 0;
    // current moved towards target by frame time × reticleGrowthSpeed of the way (at most all).
    float approach(float current, float target) const;
    // The reticle-local z of a world point into `depth`; false (depth untouched) when it is
    // not finite.
    bool localDepth(const Vec3& world, float& depth) const;
    // How far a dwell click on what the gaze rests on has come (the active input module's
    // dwellProgress), 0 to 1; the reticles show it as their ring filling ("_Dwell").
    float dwellProgress() const;
};

}  // namespace hw::gaze
