/*
 * Holds the shared part of the gaze reticles: the engine's gaze pointer slot, the mesh and
 * material set up at start, and helpers for the size update of each frame. start sets materialComp
 * only when the object has a renderer, so code that writes shader parameters must check it first.
 * For a derived UpdateDiameters, localDepth gives a distance, approach eases a value towards its
 * goal and dwellProgress tells how far to fill the ring.
 */
#include "gaze/reticle.h"

#include "gaze/nvr_gaze_input_module.h"
#include "gaze/register_module.h"
#include "gaze/reticle_mesh.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/io/reflection.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/renderer.h"
#include "platform/ui/base_input_module.h"
#include "platform/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hw::gaze {

void registerReticle(io::Registry& registry) {
    io::registerComponent<Reticle>(registry, "Reticle")
        .field("reticleSegments", &Reticle::reticleSegments)
        .field("reticleGrowthSpeed", &Reticle::reticleGrowthSpeed)
        .field("materialComp", &Reticle::materialComp);
}

void Reticle::onEnable() {
    NvrGazeInputModule::gazePointer(engine()) = this;
}

void Reticle::onDisable() {
    // With A enabled and then B, the slot holds B: disabling A leaves it alone, while disabling B
    // empties it and does not bring A back.
    if (NvrGazeInputModule::gazePointer(engine()) == this)
        NvrGazeInputModule::gazePointer(engine()) = nullptr;
}

void Reticle::start() {
    CreateReticleVertices();
    render::Renderer* renderer = getComponent<render::Renderer>();
    if (!renderer) {
        engine().log().warning(std::string(typeLabel()) + " on '" + gameObject().path() +
                               "' has no renderer; the reticle is not drawn");
        return;
    }
    materialComp = renderer->material();
    renderer->setSortingLayerName(kSortingLayer);
    if (render::Material* m = materialComp.get()) m->setRenderQueue(-1);
}

void Reticle::CreateReticleVertices() {
    // The field keeps its scene value; only the mesh gets the clamped count, so 2 builds with 3
    // segments and 5000 with 4096.
    const int segments = usableSegments(reticleSegments);
    if (segments != reticleSegments) {
        engine().log().warning(std::string(typeLabel()) + " on '" + gameObject().path() +
                               "': reticleSegments " + std::to_string(reticleSegments) +
                               " is outside 3 to 4096; using " + std::to_string(segments));
    }
    render::MeshFilter* filter = getComponent<render::MeshFilter>();
    if (!filter) filter = &gameObject().addComponent<render::MeshFilter>();
    filter->setMesh(buildMesh(segments));
}

float Reticle::approach(float current, float target) const {
    // The cap keeps a long frame from overshooting. At speed 8 a 0.05 s frame covers 0.4 of the
    // way, from 1 to 1.4 for a target of 2, and a frame of 0.125 s or more lands on the target.
    const float t = std::min(engine().time().deltaTime * reticleGrowthSpeed, 1.0f);
    return current + (target - current) * t;
}

bool Reticle::localDepth(const Vec3& world, float& depth) const {
    const float z = transform().inverseTransformPoint(world).z;
    // approach builds on the current value, so a NaN let through into it could never ease away
    // again.
    if (!std::isfinite(z)) return false;
    depth = z;
    return true;
}

float Reticle::dwellProgress() const {
    const ui::EventSystem* events = ui::EventSystem::current();
    const ui::BaseInputModule* module = events ? events->currentInputModule() : nullptr;
    return module ? module->dwellProgress : 0.0f;
}

}  // namespace hw::gaze
