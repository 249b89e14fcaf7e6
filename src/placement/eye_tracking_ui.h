#pragma once
// EyeTrackingUI: tells in the Text on its own object whether the device tracks eyes.
//
// When enabled it takes the face manager (m_Manager, else the first active ARFaceManager of
// the scene) and writes "This device supports eye tracking." when the manager's face-tracking
// subsystem reports eye-tracking support in its descriptor, else "This device does not
// support eye tracking.". Without a Text on its object it logs one warning. Main thread only;
// runs when enabled.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace hw::ar {
class ARFaceManager;
}

namespace hw::placement {

class EyeTrackingUI : public Behaviour {
public:
    static constexpr const char* kSupported = "This device supports eye tracking.";
    static constexpr const char* kNotSupported = "This device does not support eye tracking.";

    Ref<ar::ARFaceManager> m_Manager;

    void onEnable() override;
};

}  // namespace hw::placement
