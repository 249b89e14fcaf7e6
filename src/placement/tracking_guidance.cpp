/*
 * Chooses a line of advice from the tracker's state in each frame and shows or hides the prompt to
 * match. update starts with an empty text and fills it through advice only while the session runs
 * with less than full tracking. Whether the text is empty then decides the prompt's visibility.
 */
#include "placement/tracking_guidance.h"

#include "placement/register_module.h"
#include "platform/ar/ar_tracker.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/io/field_codecs.h"
#include "platform/io/reflection.h"
#include "platform/ui/text.h"

namespace hw::placement {

void registerTrackingGuidance(io::Registry& registry) {
    io::registerComponent<TrackingGuidance>(registry, "TrackingGuidance")
        .field("prompt", &TrackingGuidance::prompt)
        .field("message", &TrackingGuidance::message);
}

std::string_view TrackingGuidance::advice(ar::TrackingStateReason reason) {
    switch (reason) {
        case ar::TrackingStateReason::None:
            return "Tracking is limited: move your phone slowly around the room";
        case ar::TrackingStateReason::Initializing:
            return "Move your phone slowly to start";
        // An empty text hides the prompt just as full tracking does.
        case ar::TrackingStateReason::Relocalizing:
            return {};
        case ar::TrackingStateReason::ExcessiveMotion:
            return "Move your phone more slowly";
        case ar::TrackingStateReason::InsufficientFeatures:
            return "Point at a surface with more detail";
        case ar::TrackingStateReason::InsufficientLight:
            return "Turn on more light: the room is too dark";
    }
    // Reached only by a value outside the listed cases. With no default label, compilers that
    // check enum switches can report a newly added reason.
    return {};
}

void TrackingGuidance::start() {
    if (prompt) prompt->setActive(false);
}

void TrackingGuidance::update() {
    const ar::ARTracker* tracker = engine().findService<ar::ARTracker>();
    std::string_view text;
    if (tracker && tracker->state() == ar::ARSessionState::SessionTracking &&
        tracker->trackingState() != ar::TrackingState::Tracking) {
        text = advice(tracker->trackingStateReason());
    }
    // An empty text leaves the last message in the label, since the prompt is hidden then. The
    // view points at string literals, so it outlives the call that returned it.
    if (message && !text.empty() && message->text != text) message->text = std::string(text);
    // The two sides are equal exactly when the visibility is wrong: active with no text, or
    // inactive with a text. setActive is thus called only on a change.
    if (prompt && prompt->activeSelf() == text.empty()) prompt->setActive(!text.empty());
}

}  // namespace hw::placement
