/*
 * Turns the component off as soon as it is enabled and records the reason in the engine's message
 * log.
 */
#include "placement/collaborative_session.h"

#include "placement/message_log.h"
#include "placement/register_module.h"
#include "platform/ar/ar_session.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"

namespace hw::placement {

// A friend of the component, so it can name the private members it registers.
struct CollaborativeSessionFields {
    static void add(io::Registry& registry) {
        using C = CollaborativeSession;
        io::registerComponent<C>(registry, "CollaborativeSession")
            .field("m_ServiceType", &C::m_ServiceType)
            .field("m_ARSession", &C::m_ARSession);
    }
};

void registerCollaborativeSession(io::Registry& registry) {
    CollaborativeSessionFields::add(registry);
}

// Each call appends a line, so enabling the component again repeats the message.
void CollaborativeSession::onEnable() {
    DisableNotSupported(kNotSupported);
}

void CollaborativeSession::DisableNotSupported(const std::string& reason) {
    setEnabled(false);
    MessageLog::of(engine()).append(reason);
}

}  // namespace hw::placement
