#pragma once
// CollaborativeSession: shares the AR session with nearby devices where the platform offers
// collaborative sessions. This platform does not: when enabled the component switches itself
// off and appends the reason to the on-screen message log (MessageLog). Its fields are kept
// for scenes that carry them. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

#include <string>

namespace hw::ar {
class ARSession;
}

namespace hw::placement {

class CollaborativeSession : public Behaviour {
public:
    static constexpr const char* kNotSupported =
        "Collaborative sessions are an ARKit 3 feature; This platform does not support them.";

    const std::string& serviceType() const { return m_ServiceType; }
    void setServiceType(const std::string& value) { m_ServiceType = value; }

    void onEnable() override;

private:
    friend struct CollaborativeSessionFields;
    // Switches the component off and appends `reason` to the message log.
    void DisableNotSupported(const std::string& reason);

    std::string m_ServiceType;
    Ref<ar::ARSession> m_ARSession;
};

}  // namespace hw::placement
