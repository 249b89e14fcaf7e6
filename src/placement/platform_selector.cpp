#include "placement/platform_selector.h"

#include "platform/ar/ar_face_manager.h"
#include "platform/ar/ar_session_origin.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/io/reflection.h"

namespace hw::placement {

struct PlatformSelectorFields {
    static io::Registered add() {
        io::registerComponent<PlatformSelector>("PlatformSelector")
            .field("m_WorldSpaceObject", &PlatformSelector::m_WorldSpaceObject);
        return {};
    }
};

namespace {
const auto registration = PlatformSelectorFields::add();
}  // namespace

void PlatformSelector::switchFaceManagerOff() {
    if (auto* faces = getComponent<ar::ARFaceManager>()) faces->setEnabled(false);
}

void PlatformSelector::onEnable() {
    switchFaceManagerOff();
    if (SceneObject* object = m_WorldSpaceObject.get()) object->setActive(true);
    beforeRender_ = engine().application().onBeforeRender.subscribe([this] { beforeRender(); });
}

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
    object->transform().setPosition(view.position() + view.forward() * kDistance);
}

}  // namespace hw::placement
