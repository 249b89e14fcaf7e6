#pragma once
// ARFaceManager: face tracking, as far as the device offers it.
//
// subsystem() is the device's face-tracking subsystem, or null when it has none; its
// descriptor says what it supports (eye tracking among it). The simulated device tracks no
// faces, so the manager has no trackables; it keeps its scene fields. Main thread.

#include "platform/engine/component.h"

namespace hw {
class SceneObject;
}

namespace hw::ar {

struct XRFaceSubsystemDescriptor {
    bool supportsFacePose = true;
    bool supportsEyeTracking = false;
};

class XRFaceSubsystem {
public:
    explicit XRFaceSubsystem(XRFaceSubsystemDescriptor descriptor) : descriptor_(descriptor) {}
    const XRFaceSubsystemDescriptor& descriptor() const { return descriptor_; }

private:
    XRFaceSubsystemDescriptor descriptor_;
};

class ARFaceManager final : public Behaviour {
public:
    Ref<SceneObject> facePrefab;  // template of a face's object (scene field)
    int maximumFaceCount = 1;     // scene field

    const XRFaceSubsystem* subsystem() const;
};

}  // namespace hw::ar
