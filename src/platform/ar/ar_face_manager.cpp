/*
 * Registers the face settings as scene fields and looks up the face subsystem through ARTracker on
 * each call, giving null when there is no tracker, so callers must check.
 */
#include "platform/ar/ar_face_manager.h"

#include "platform/ar/ar_tracker.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"

namespace hw::ar {
namespace {
const auto registration = io::registerComponent<ARFaceManager>("ARFaceManager")
                              .field("facePrefab", &ARFaceManager::facePrefab)
                              .field("maximumFaceCount", &ARFaceManager::maximumFaceCount);
}

const XRFaceSubsystem* ARFaceManager::subsystem() const {
    auto* tracker = engine().findService<ARTracker>();
    return tracker ? tracker->faceSubsystem() : nullptr;
}

}  // namespace hw::ar
