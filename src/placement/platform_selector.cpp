/*
 * Holds one object in the middle of the AR camera's view by rewriting its position before each
 * render. onEnable opens the subscription kept in beforeRender_ and onDisable closes it, so
 * beforeRender runs only between the two. Camera and object are looked up anew in each call, so
 * either may appear or go while the component is enabled.
 */
#include "placement/platform_selector.h"

#include "placement/register_module.h"
#include "platform/ar/ar_face_manager.h"
#include "platform/ar/ar_session_origin.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/io/reflection.h"

namespace hw::placement {

// A struct rather than a free function because the header befriends it, which lets it name the
// private field.
struct PlatformSelectorFields {
    static void add(io::Registry& registry) {
        io::registerComponent<PlatformSelector>(registry, "PlatformSelector")
            .field("m_WorldSpaceObject", &PlatformSelector::m_WorldSpaceObject);
    }
};

void registerPlatformSelector(io::Registry& registry) {
    PlatformSelectorFields::add(registry);
}

void PlatformSelector::switchFaceManagerOff() {
    if (auto* faces = getComponent<ar::ARFaceManager>()) faces->setEnabled(false);
}

void PlatformSelector::onEnable() {
    switchFaceManagerOff();
    if (SceneObject* object = m_WorldSpaceObject.get()) object->setActive(true);
    beforeRender_ = engine().application().onBeforeRender.subscribe([this] { beforeRender(); });
}

// Restores nothing: the face manager stays off and the object stays active where it last stood.
void PlatformSelector::onDisable() {
    switchFaceManagerOff();
    beforeRender_.disconnect();
}

void PlatformSelector::beforeRender() {
    const auto* origin = getComponent<ar::ARSessionOrigin>();
    const Camera* camera = origin ? origin->camera.get() : nullptr;
    SceneObject* object = m_WorldSpaceObject.get();
    if (!camera || !object) return;
    const Transform& view = camera->transform();
    // With the camera at (0, 1.6, 0) and forward (0, 0, 1), the object lands at (0, 1.6, 1).
    object->transform().setPosition(view.position() + view.forward() * kDistance);
}

}  // namespace hw::placement
