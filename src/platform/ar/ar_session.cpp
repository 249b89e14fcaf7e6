/*
 * A thin front for the tracker service, which holds the session's state. Enabling, disabling and
 * destroying the component run, pause and end the session, and the queries read straight through.
 * The two routines post a request and then wait for the tracker's frame steps to move the state
 * on.
 */
#include "platform/ar/ar_session.h"

#include "platform/ar/ar_tracker.h"
#include "platform/ar/register_module.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"

namespace hw::ar {

void registerArSession(io::Registry& registry) {
    io::registerEnum<ARSessionState>(
        registry, "ARSessionState",
        {{"None", ARSessionState::None},
         {"Unsupported", ARSessionState::Unsupported},
         {"CheckingAvailability", ARSessionState::CheckingAvailability},
         {"NeedsInstall", ARSessionState::NeedsInstall},
         {"Installing", ARSessionState::Installing},
         {"Ready", ARSessionState::Ready},
         {"SessionInitializing", ARSessionState::SessionInitializing},
         {"SessionTracking", ARSessionState::SessionTracking}});
    io::registerEnum<TrackingState>(registry, "TrackingState",
                                    {{"None", TrackingState::None},
                                     {"Limited", TrackingState::Limited},
                                     {"Tracking", TrackingState::Tracking}});
    io::registerComponent<ARSession>(registry, "ARSession")
        .field("attemptUpdate", &ARSession::attemptUpdate);
}

ARTracker& ARSession::tracker() const {
    return engine().service<ARTracker>();
}

ARSessionState ARSession::state() const {
    return tracker().state();
}

TrackingState ARSession::trackingState() const {
    return tracker().trackingState();
}

TrackingStateReason ARSession::trackingStateReason() const {
    return tracker().trackingStateReason();
}

std::string ARSession::sessionId() const {
    return tracker().sessionId();
}

Routine ARSession::checkAvailability() {
    ARTracker& t = tracker();
    // Acts only on the state None and changes it at once. When the state is already known, the
    // wait below is over from the start.
    t.requestAvailabilityCheck();
    co_await Until{[&t] {
        return t.state() != ARSessionState::None &&
               t.state() != ARSessionState::CheckingAvailability;
    }};
}

Routine ARSession::install() {
    ARTracker& t = tracker();
    // Needs the availability check to have finished: while the state is None nothing is requested,
    // and the wait's condition already holds.
    t.requestInstall();
    co_await Until{[&t] {
        return t.state() != ARSessionState::NeedsInstall && t.state() != ARSessionState::Installing;
    }};
}

void ARSession::reset() {
    tracker().resetSession();
}

void ARSession::onEnable() {
    // attemptUpdate is read at this moment; changing it later takes effect at the next enable.
    tracker().setSessionRunning(true, attemptUpdate);
}

void ARSession::onDisable() {
    // Pausing, like ending in onDestroy(), accepts an engine without a tracker and then does
    // nothing.
    if (auto* t = engine().findService<ARTracker>()) t->setSessionRunning(false);
}

void ARSession::onDestroy() {
    if (auto* t = engine().findService<ARTracker>()) t->endSession();
}

}  // namespace hw::ar
