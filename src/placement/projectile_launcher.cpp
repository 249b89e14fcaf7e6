/*
 * Turns the start of a tap into a moving copy of a template. update checks template, touch and
 * camera before anything is copied, while start merely reports a missing camera.
 */
#include "placement/projectile_launcher.h"

#include "placement/register_module.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/instantiate.h"
#include "platform/io/reflection.h"
#include "platform/physics/rigidbody.h"

namespace hw::placement {

struct ProjectileLauncherFields {
    static void add(io::Registry& registry) {
        using P = ProjectileLauncher;
        io::registerComponent<P>(registry, "ProjectileLauncher")
            .field("m_ProjectileTemplate", &P::m_ProjectileTemplate)
            .field("m_InitialSpeed", &P::m_InitialSpeed);
    }
};

void registerProjectileLauncher(io::Registry& registry) {
    ProjectileLauncherFields::add(registry);
}

void ProjectileLauncher::start() {
    // The result is not kept: update looks the camera up again at each tap, so one added later
    // makes taps work.
    if (!getComponent<Camera>()) {
        engine().log().warning("ProjectileLauncher on '" + gameObject().path() +
                               "': no Camera on its object; taps launch nothing");
    }
}

void ProjectileLauncher::update() {
    const Input& input = engine().input();
    if (!m_ProjectileTemplate || input.touchCount() == 0) return;
    const Touch& touch = input.getTouch(0);
    // Without this test a finger held down would launch a copy in every frame.
    if (touch.phase != TouchPhase::Began) return;
    const Camera* camera = getComponent<Camera>();
    if (!camera) return;

    const Ray ray = camera->screenPointToRay(Vec3(touch.position, 0));
    SceneObject& copy =
        io::instantiate(m_ProjectileTemplate->gameObject(), ray.origin, math::identity());
    // The velocity goes to the copy, not the template. Direction (0, 0, 1) at the default speed of
    // 25 gives (0, 0, 25).
    if (auto* body = copy.getComponent<physics::Rigidbody>())
        body->setVelocity(ray.direction * m_InitialSpeed);
}

}  // namespace hw::placement
