#pragma once
// DisplayTrackingState: writes the AR session's identifier, session state and tracking state
// into a text label every frame, as three lines:
//
//   Session ID = 6f1c2d3e-....-............
//   Session state = SessionTracking
//   Tracking state = Tracking
//
// The session is the ARSession on its own object, taken at start-up. The label stays as it
// is while no label is set, while the object carries no session, or on a platform without an
// AR tracking service. Main thread only; runs in update (frame step 6), after the tracker's
// tick.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

#include <string>

namespace hw::ar {
class ARSession;
}
namespace hw::ui {
class Text;
}

namespace hw::placement {

class DisplayTrackingState : public Behaviour {
public:
    Ref<ui::Text> text() const { return m_Text; }
    void setText(Ref<ui::Text> label) { m_Text = std::move(label); }

    // The session read, taken from its own object at start-up.
    Ref<ar::ARSession> m_Session;

    // The label's text for a session: the three lines above.
    static std::string describe(const ar::ARSession& session);

    void start() override;
    void update() override;

private:
    friend struct DisplayTrackingStateFields;
    Ref<ui::Text> m_Text;
};

}  // namespace hw::placement
