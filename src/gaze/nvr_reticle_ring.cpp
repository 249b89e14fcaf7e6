/*
 * Keeps a ring's two edges and its distance in step with the gaze and hands them to its material.
 * Gaze calls set the angles and the distance at once; UpdateDiameters() turns the angles into
 * factors, eases the diameters towards them and scales by distance when writing to the shader.
 */
#include "gaze/nvr_reticle_ring.h"

#include "gaze/register_module.h"
#include "gaze/reticle_mesh.h"
#include "platform/io/reflection.h"
#include "platform/render/material.h"

#include <cmath>

namespace hw::gaze {

namespace {
using R = NvrReticleRing;

// Diameter per metre of distance: 0.5 degrees gives about 0.0065, 2 degrees about 0.026.
float diameterFactor(float degrees) {
    return 1.5f * std::tan(degrees * math::kDeg2Rad * 0.5f);
}
}  // namespace

void registerNvrReticleRing(io::Registry& registry) {
    io::registerComponent<R>(registry, "NvrReticleRing")
        .base<Reticle>()
        .field("reticleInnerAngle", &R::reticleInnerAngle)
        .field("reticleOuterAngle", &R::reticleOuterAngle)
        .field("reticleDistanceInMeters", &R::reticleDistanceInMeters)
        .field("reticleInnerDiameter", &R::reticleInnerDiameter)
        .field("reticleOuterDiameter", &R::reticleOuterDiameter);
}

std::unique_ptr<render::Mesh> NvrReticleRing::buildMesh(int segments) const {
    return makeRingMesh(segments);
}

void NvrReticleRing::SetGazeTarget(const Vec3& target, bool interactive) {
    float depth = reticleDistanceInMeters;
    if (localDepth(target, depth)) {
        reticleDistanceInMeters = math::clamp(depth, kReticleDistanceMin, kReticleDistanceMax);
    }
    // Both edges grow by the same angle, so over a target the ring opens to 1.5 degrees inside and
    // 2 outside, and a hole appears that is closed at rest.
    reticleInnerAngle = kReticleMinInnerAngle + (interactive ? kReticleGrowthAngle : 0);
    reticleOuterAngle = kReticleMinOuterAngle + (interactive ? kReticleGrowthAngle : 0);
}

void NvrReticleRing::OnGazeExit(Camera*, SceneObject&) {
    reticleDistanceInMeters = kReticleDistanceMax;
    reticleInnerAngle = kReticleMinInnerAngle;
    reticleOuterAngle = kReticleMinOuterAngle;
}

void NvrReticleRing::GetPointerRadius(float& innerRadius, float& outerRadius) {
    innerRadius = 0;
    outerRadius = 2 * std::tan(kReticleGrowthAngle * math::kDeg2Rad);
}

void NvrReticleRing::UpdateDiameters() {
    reticleDistanceInMeters =
        math::clamp(reticleDistanceInMeters, kReticleDistanceMin, kReticleDistanceMax);
    // The angles are public, registered fields, so they can arrive below the rest values; the
    // floors keep the inner diameter from heading below 0.
    if (reticleInnerAngle < kReticleMinInnerAngle) reticleInnerAngle = kReticleMinInnerAngle;
    if (reticleOuterAngle < kReticleMinOuterAngle) reticleOuterAngle = kReticleMinOuterAngle;
    reticleInnerDiameter = approach(reticleInnerDiameter, diameterFactor(reticleInnerAngle));
    reticleOuterDiameter = approach(reticleOuterDiameter, diameterFactor(reticleOuterAngle));
    if (render::Material* m = materialComp.get()) {
        // Only the factors are eased; the distance applies in full at once. A resting outer edge
        // of 0.0065 is 0.065 m wide at 10 m and 0.0065 m at 1 m.
        m->setFloat("_InnerDiameter", reticleDistanceInMeters * reticleInnerDiameter);
        m->setFloat("_OuterDiameter", reticleDistanceInMeters * reticleOuterDiameter);
        m->setFloat("_DistanceInMeters", reticleDistanceInMeters);
        m->setFloat("_Dwell", dwellProgress());
    }
}

}  // namespace hw::gaze
