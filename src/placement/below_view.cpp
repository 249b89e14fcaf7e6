/*
 * Once per frame, in the late update, switches the panel's children on or off and then places the
 * panel relative to the eye. Visibility acts on the children and not on the panel's own object, so
 * this component keeps running and can show them again.
 */
#include "placement/below_view.h"

#include "placement/register_module.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/io/field_codecs.h"
#include "platform/io/reflection.h"
#include "platform/ui/event_system.h"

namespace hw::placement {

void registerBelowView(io::Registry& registry) {
    io::registerComponent<BelowView>(registry, "BelowView")
        .field("eye", &BelowView::eye)
        .field("distance", &BelowView::distance)
        .field("drop", &BelowView::drop)
        .field("gazeOnly", &BelowView::gazeOnly);
}

void BelowView::lateUpdate() {
    const ui::EventSystem* events = ui::EventSystem::current();
    // With gazeOnly set and no current event system, the children are hidden.
    const bool shown = !gazeOnly || (events && events->viewPointer());
    for (Transform* child : transform().children()) {
        SceneObject& object = child->gameObject();
        if (object.activeSelf() != shown) object.setActive(shown);
    }
    if (!shown || !eye) return;
    Vec3 heading = eye->forward();
    heading.y = 0;
    // Looking straight up or down keeps the last heading.
    if (glm::dot(heading, heading) < 1e-6f) return;
    heading = glm::normalize(heading);
    // With the default distances, an eye at (0, 1.6, 0) heading along +z puts the panel at (0,
    // 1.1, 0.7), and its rotation looks along (0, -0.5, 0.7), away from the eye.
    const Vec3 at = eye->position() + heading * distance - Vec3(0, drop, 0);
    transform().setPositionAndRotation(at, math::lookRotation(at - eye->position()));
}

}  // namespace hw::placement
