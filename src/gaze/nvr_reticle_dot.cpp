/*
 * Keeps a dot's angle and distance in step with the gaze and hands the resulting size to its
 * material. Gaze calls only set targets, reticleAngle and reticleDistanceInMeters;
 * UpdateDiameters() later eases reticleDiameter towards them and writes the shader values. The
 * material may be missing, in which case the state still advances and nothing is written.
 */
#include "gaze/nvr_reticle_dot.h"

#include "gaze/register_module.h"
#include "gaze/reticle_mesh.h"
#include "platform/io/reflection.h"
#include "platform/render/material.h"

#include <cmath>

namespace hw::gaze {

namespace {
using D = NvrReticleDot;
}  // namespace

void registerNvrReticleDot(io::Registry& registry) {
    io::registerComponent<D>(registry, "NvrReticleDot")
        .base<Reticle>()
        .field("reticleAngle", &D::reticleAngle)
        .field("reticleDistanceInMeters", &D::reticleDistanceInMeters)
        .field("reticleMinAngle", &D::reticleMinAngle)
        .field("reticleGrowthAngle", &D::reticleGrowthAngle)
        .field("reticleDistanceMin", &D::reticleDistanceMin)
        .field("reticleDistanceMax", &D::reticleDistanceMax)
        .field("hideReticleAfterMaxDistance", &D::hideReticleAfterMaxDistance)
        .field("reticleDiameter", &D::reticleDiameter);
}

void NvrReticleDot::start() {
    Reticle::start();
    if (materialComp) reticleAngle = reticleMinAngle;
}

Color NvrReticleDot::ReticleColor() const {
    const render::Material* m = materialComp.get();
    return m ? m->color() : Color::white();
}

void NvrReticleDot::setReticleColor(const Color& color) {
    if (render::Material* m = materialComp.get()) m->setColor(color);
}

std::unique_ptr<render::Mesh> NvrReticleDot::buildMesh(int segments) const {
    return makeDotMesh(segments);
}

void NvrReticleDot::SetGazeTarget(const Vec3& target, bool interactive) {
    float depth = reticleDistanceInMeters;
    // When localDepth() gives no depth, the dot keeps its last distance and only the angle
    // changes. With the default range a depth of 20 becomes 12 and one of 0.1 becomes 0.45.
    if (localDepth(target, depth)) {
        reticleDistanceInMeters = math::clamp(depth, reticleDistanceMin, reticleDistanceMax);
    }
    reticleAngle = interactive ? reticleGrowthAngle : reticleMinAngle;
}

void NvrReticleDot::OnGazeExit(Camera*, SceneObject&) {
    reticleAngle = reticleMinAngle;
    // With hideReticleAfterMaxDistance set, this distance also meets the >= test in
    // UpdateDiameters(), so an exit hides the dot even if its rest angle is above 0.
    reticleDistanceInMeters = reticleDistanceMax;
}

void NvrReticleDot::GetPointerRadius(float& innerRadius, float& outerRadius) {
    innerRadius = 0;
    outerRadius = 2 * std::tan(reticleGrowthAngle * math::kDeg2Rad);
}

void NvrReticleDot::UpdateDiameters() {
    float target = 0;
    if (!(hideReticleAfterMaxDistance && reticleDistanceInMeters >= reticleDistanceMax)) {
        reticleDistanceInMeters =
            math::clamp(reticleDistanceInMeters, reticleDistanceMin, reticleDistanceMax);
        // At 4 degrees this is 2 tan(2°), about 0.07, so a dot 2 m away is about 0.14 m across.
        target = 2 * std::tan(reticleAngle * math::kDeg2Rad * 0.5f);
    }
    reticleDiameter = approach(reticleDiameter, target);
    if (render::Material* m = materialComp.get()) {
        m->setFloat("_Diameter", reticleDiameter);
        m->setFloat("_DistanceInMeters", reticleDistanceInMeters);
        m->setFloat("_Dwell", dwellProgress());
    }
}

}  // namespace hw::gaze
