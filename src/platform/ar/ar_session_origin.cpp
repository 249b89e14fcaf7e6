/*
 * Makes this object the tracker's origin while it is enabled, and creates the parent object for
 * trackables when it is first asked for.
 */
#include "platform/ar/ar_session_origin.h"

#include "platform/ar/ar_tracker.h"
#include "platform/ar/register_module.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"

namespace hw::ar {

Transform& ARSessionOrigin::trackablesParent() {
    if (!trackables_) {
        trackables_ = Ref<SceneObject>(engine().createObject("Trackables", &transform()));
    }
    return trackables_->transform();
}

void ARSessionOrigin::onEnable() {
    if (auto* tracker = engine().findService<ARTracker>()) tracker->setOrigin(this);
}

void ARSessionOrigin::onDisable() {
    auto* tracker = engine().findService<ARTracker>();
    // With two origins, enabling A, then B, then disabling A must leave B in place, so only the
    // current origin clears itself.
    if (tracker && tracker->origin() == this) tracker->setOrigin(nullptr);
}

void registerArSessionOrigin(io::Registry& registry) {
    io::registerComponent<ARSessionOrigin>(registry, "ARSessionOrigin")
        .field("camera", &ARSessionOrigin::camera);
}

}  // namespace hw::ar
