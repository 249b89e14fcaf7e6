#pragma once
// NvrReticleDot: a dot drawn where the user looks, at the distance of what is looked at; it
// grows to reticleGrowthAngle degrees over something clickable and shrinks to nothing
// elsewhere (its rest angle is 0). Each frame its diameter factor (diameter per metre of
// distance) approaches 2 tan(angle / 2) and is handed to the shader as "_Diameter" with
// "_DistanceInMeters"; distances are kept within [reticleDistanceMin, reticleDistanceMax],
// and a gaze exit sends the dot to the farthest distance. With hideReticleAfterMaxDistance a
// dot at or beyond the farthest distance shrinks to nothing.
//
// See reticle.h for registration, start-up and ownership. Main thread only.

#include "gaze/reticle.h"

namespace hw::gaze {

class NvrReticleDot : public Reticle {
public:
    float reticleAngle = 0;  // degrees the dot heads for
    float reticleDistanceInMeters = 10;
    float reticleMinAngle = 0;  // never changed
    // Scene settings.
    float reticleGrowthAngle = 4;
    float reticleDistanceMin = 0.45f;
    float reticleDistanceMax = 12;
    bool hideReticleAfterMaxDistance = false;
    // State.
    float reticleDiameter = 0;

    Color ReticleColor() const;
    void setReticleColor(const Color& color);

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

    void start() override;
    void UpdateDiameters() override;
    void SetGazeTarget(const Vec3& target, bool interactive);

protected:
    std::unique_ptr<render::Mesh> buildMesh(int segments) const override;
    std::string_view typeLabel() const override { return "NvrReticleDot"; }
};

}  // namespace hw::gaze
