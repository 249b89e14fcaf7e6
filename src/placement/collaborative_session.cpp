#include "placement/collaborative_session.h"

#include "placement/message_log.h"
#include "platform/ar/ar_session.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"

namespace hw::placement {

struct CollaborativeSessionFields {
    static io::Registered add() {
        using C = CollaborativeSession;
        io::registerComponent<C>("CollaborativeSession")
            .field("m_ServiceType", &C::m_ServiceType)
            .field("m_ARSession", &C::m_ARSession);
        return {};
    }
};

namespace {
const auto registration = CollaborativeSessionFields::add();
}  // namespace

void CollaborativeSession::onEnable() {
    DisableNotSupported(kNotSupported);
}

void CollaborativeSession::DisableNotSupported(const std::string& reason) {
    setEnabled(false);
    MessageLog::of(engine()).append(reason);
}

}  // namespace hw::placement
