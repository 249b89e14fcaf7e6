/*
 * Hands out the tracker's face subsystem and registers the manager's scene fields.
 */
#include "platform/ar/ar_face_manager.h"

#include "platform/ar/ar_tracker.h"
#include "platform/ar/register_module.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"

namespace hw::ar {

const XRFaceSubsystem* ARFaceManager::subsystem() const {
    auto* tracker = engine().findService<ARTracker>();
    // An engine without a tracker gives null too, so callers need just one check.
    return tracker ? tracker->faceSubsystem() : nullptr;
}

void registerArFaceManager(io::Registry& registry) {
    io::registerComponent<ARFaceManager>(registry, "ARFaceManager")
        .field("facePrefab", &ARFaceManager::facePrefab)
        .field("maximumFaceCount", &ARFaceManager::maximumFaceCount);
}

}  // namespace hw::ar
