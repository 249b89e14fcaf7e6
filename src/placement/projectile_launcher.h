#pragma once
// ProjectileLauncher: fires a copy of a rigid-body template from each tap.
//
// In the frame in which the first touch begins, it casts a ray from the camera on its own
// object through the touch, copies projectileTemplate at the ray's origin with no rotation and
// sets the copy's velocity to the ray direction × initialSpeed (metres per second). Touches
// that continue (moved, held) launch nothing. The template is a Rigidbody reference, so a
// template without a rigid body is refused when the scene loads. Without a camera on its
// object it logs one warning and launches nothing. Main thread only; runs in update (frame
// step 6), after the frame's touches were read.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace hw::physics {
class Rigidbody;
}

namespace hw::placement {

class ProjectileLauncher : public Behaviour {
public:
    Ref<physics::Rigidbody> projectileTemplate() const { return m_ProjectileTemplate; }
    void setProjectileTemplate(Ref<physics::Rigidbody> value) {
        m_ProjectileTemplate = std::move(value);
    }
    float initialSpeed() const { return m_InitialSpeed; }
    void setInitialSpeed(float value) { m_InitialSpeed = value; }

    void start() override;
    void update() override;

private:
    friend struct ProjectileLauncherFields;
    Ref<physics::Rigidbody> m_ProjectileTemplate;
    float m_InitialSpeed = 25;
};

}  // namespace hw::placement
