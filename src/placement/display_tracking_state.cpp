#include "placement/display_tracking_state.h"

#include "placement/register_module.h"
#include "platform/ar/ar_session.h"
#include "platform/ar/ar_tracker.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/ui/text.h"

namespace hw::placement {

struct DisplayTrackingStateFields {
    static void add(io::Registry& registry) {
        io::registerComponent<DisplayTrackingState>(registry, "DisplayTrackingState")
            .field("m_Text", &DisplayTrackingState::m_Text);
    }
};

void registerDisplayTrackingState(io::Registry& registry) {
    DisplayTrackingStateFields::add(registry);
}

std::string DisplayTrackingState::describe(const ar::ARSession& session) {
    std::string text = "Session ID = " + session.sessionId() + "\n";
    text += "Session state = ";
    text += ar::toString(session.state());
    text += "\n";
    text += "Tracking state = ";
    text += ar::toString(session.trackingState());
    // Limited tracking says why on a line of its own (the three lines above stay as they are),
    // so the label tells what the guidance prompt is about.
    if (session.trackingStateReason() != ar::TrackingStateReason::None) {
        text += "\nTracking reason = ";
        text += ar::toString(session.trackingStateReason());
    }
    return text;
}

void DisplayTrackingState::start() {
    m_Session = Ref<ar::ARSession>(getComponent<ar::ARSession>());
}

void DisplayTrackingState::update() {
    ui::Text* label = m_Text.get();
    const ar::ARSession* session = m_Session.get();
    if (!label || !session || !engine().findService<ar::ARTracker>()) return;
    label->text = describe(*session);
}

}  // namespace hw::placement
