#include "platform/ar/ar_camera_manager.h"

#include "platform/ar/ar_tracker.h"
#include "platform/ar/register_module.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"

namespace hw::ar {

void registerArCameraManager(io::Registry& registry) {
    io::registerEnum<CameraFacingDirection>(registry, "CameraFacingDirection",
                                            {{"None", CameraFacingDirection::None},
                                             {"World", CameraFacingDirection::World},
                                             {"User", CameraFacingDirection::User}});
    io::registerComponent<ARCameraManager>(registry, "ARCameraManager")
        .property("requestedFacingDirection", &ARCameraManager::requestedFacingDirection,
                  &ARCameraManager::setRequestedFacingDirection);
}

// Falls back to World without a tracker, while currentFacingDirection reports None.
CameraFacingDirection ARCameraManager::requestedFacingDirection() const {
    auto* t = engine().findService<ARTracker>();
    return t ? t->requestedFacingDirection() : CameraFacingDirection::World;
}

// Without a tracker the request is dropped, not kept for later.
void ARCameraManager::setRequestedFacingDirection(CameraFacingDirection direction) {
    if (auto* t = engine().findService<ARTracker>()) t->setRequestedFacingDirection(direction);
}

CameraFacingDirection ARCameraManager::currentFacingDirection() const {
    auto* t = engine().findService<ARTracker>();
    return t ? t->currentFacingDirection() : CameraFacingDirection::None;
}

// The callback captures this, so the connection is kept in frames_ for onDisable to cut.
// Exceptions from frameReceived are reported against this component.
void ARCameraManager::onEnable() {
    ARTracker& tracker = engine().service<ARTracker>();
    frames_ = tracker.cameraFrame.subscribe([this](const ARCameraFrameEventArgs& args) {
        frameReceived.invokeEach(
            [&](const std::exception_ptr& e) {
                engine().reportException(this, "frameReceived", e);
            },
            args);
    });
}

void ARCameraManager::onDisable() {
    frames_.disconnect();
}

}  // namespace hw::ar
