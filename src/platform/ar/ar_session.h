#pragma once
// ARSession: switches the AR session on and off and reports its state.
//
// Enabled, it asks the tracker to run: the availability check runs first when the state is
// still None, an install follows when the device needs one (if attemptUpdate), and the state
// then goes Ready -> SessionInitializing -> SessionTracking. Disabled, it pauses the session
// (state Ready, tracking state None); enabled again it resumes through SessionInitializing.
// reset() forgets every trackable and gives the session a new identifier. Destroyed, it ends
// the session: the next ARSession to run starts a new one, with a new identifier.
//
//   co_await session.checkAvailability();            // inside a routine
//   if (session.state() != ARSessionState::Unsupported) session.setEnabled(true);
//
// The state belongs to the device (the tracker service), so every ARSession of an engine
// reports the same one. Main thread.

#include "platform/ar/ar_types.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

#include <string>

namespace hw::ar {

class ARTracker;

class ARSession final : public Behaviour {
public:
    // Install the AR software when the device needs it (scene field "attemptUpdate").
    bool attemptUpdate = true;

    ARSessionState state() const;
    TrackingState trackingState() const;
    // Why tracking is limited; None while it is not.
    TrackingStateReason trackingStateReason() const;
    // The session's identifier: a GUID in standard hyphenated lower-case form.
    std::string sessionId() const;

    // Runs the availability check (when the state is None) and ends once the state is known.
    // Await it from a routine: `co_await session.checkAvailability();`
    Routine checkAvailability();
    // Installs the AR software (when the state is NeedsInstall) and ends once done.
    Routine install();
    void reset();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    ARTracker& tracker() const;
};

}  // namespace hw::ar
