#pragma once
// NvrReticleRing: a ring drawn where the user looks, at the distance of what is looked at. At
// rest it keeps a thin outer edge (0.5 degrees, inner 0); over something clickable both edges
// grow by 1.5 degrees. Each frame the inner and outer diameter factors approach
// 1.5 tan(angle / 2) and are handed to the shader multiplied by the distance ("_InnerDiameter",
// "_OuterDiameter", metres) with "_DistanceInMeters", which stays within [0.45, 10] m; a gaze
// exit sends the ring to rest at 10 m.
//
// See reticle.h for registration, start-up and ownership. Main thread only.

#include "gaze/reticle.h"

namespace hw::gaze {

class NvrReticleRing : public Reticle {
public:
    static constexpr float kReticleMinInnerAngle = 0.0f;
    static constexpr float kReticleMinOuterAngle = 0.5f;
    static constexpr float kReticleGrowthAngle = 1.5f;
    static constexpr float kReticleDistanceMin = 0.45f;
    static constexpr float kReticleDistanceMax = 10.0f;

    float reticleInnerAngle = 0;
    float reticleOuterAngle = 0.5f;
    float reticleDistanceInMeters = 10;
    float reticleInnerDiameter = 0;
    float reticleOuterDiameter = 0;

    void OnGazeStart(Camera*, SceneObject&, const Vec3& intersectionPosition,
                     bool isInteractive) override {
        SetGazeTarget(intersectionPosition, isInteractive);
    }
    void OnGazeStay(Camera*, SceneObject&, const Vec3& intersectionPosition,
                    bool isInteractive) override {
        SetGazeTarget(intersectionPosition, isInteractive);
    }
    void OnGazeExit(Camera*, SceneObject&) override;
    void GetPointerRadius(float& innerRadius, float& outerRadius) override;

    void UpdateDiameters() override;
    void SetGazeTarget(const Vec3& target, bool interactive);

protected:
    std::unique_ptr<render::Mesh> buildMesh(int segments) const override;
    std::string_view typeLabel() const override { return "NvrReticleRing"; }
};

}  // namespace hw::gaze
