/*
 * Turns the enumerators of the AR state types into text, and trackable ids into hexadecimal text.
 * The names are more than labels: environment.cpp finds a tracking state or reason by comparing a
 * file's text with what toString returns, so a changed spelling changes which environment files
 * are accepted. The switches have no default case, which lets a compiler warn about an enumerator
 * left out; the return after each switch serves values outside the enumeration.
 */
#include "platform/ar/ar_types.h"

#include <cstdio>

namespace hw::ar {

std::string_view toString(ARSessionState state) {
    switch (state) {
        case ARSessionState::None:
            return "None";
        case ARSessionState::Unsupported:
            return "Unsupported";
        case ARSessionState::CheckingAvailability:
            return "CheckingAvailability";
        case ARSessionState::NeedsInstall:
            return "NeedsInstall";
        case ARSessionState::Installing:
            return "Installing";
        case ARSessionState::Ready:
            return "Ready";
        case ARSessionState::SessionInitializing:
            return "SessionInitializing";
        case ARSessionState::SessionTracking:
            return "SessionTracking";
    }
    return "None";
}

// readTrackingState tries these names one by one against the file's "state" text, so they must
// stay distinct and match exactly, case included.
std::string_view toString(TrackingState state) {
    switch (state) {
        case TrackingState::None:
            return "None";
        case TrackingState::Limited:
            return "Limited";
        case TrackingState::Tracking:
            return "Tracking";
    }
    return "None";
}

std::string_view toString(TrackingStateReason reason) {
    switch (reason) {
        case TrackingStateReason::None:
            return "None";
        case TrackingStateReason::Initializing:
            return "Initializing";
        case TrackingStateReason::Relocalizing:
            return "Relocalizing";
        case TrackingStateReason::ExcessiveMotion:
            return "ExcessiveMotion";
        case TrackingStateReason::InsufficientFeatures:
            return "InsufficientFeatures";
        case TrackingStateReason::InsufficientLight:
            return "InsufficientLight";
    }
    return "None";
}

std::string_view toString(CameraFacingDirection direction) {
    switch (direction) {
        case CameraFacingDirection::None:
            return "None";
        case CameraFacingDirection::World:
            return "World";
        case CameraFacingDirection::User:
            return "User";
    }
    return "None";
}

std::string_view toString(PlaneAlignment alignment) {
    switch (alignment) {
        case PlaneAlignment::HorizontalUp:
            return "HorizontalUp";
        case PlaneAlignment::HorizontalDown:
            return "HorizontalDown";
        case PlaneAlignment::Vertical:
            return "Vertical";
        case PlaneAlignment::NotAxisAligned:
            return "NotAxisAligned";
    }
    // This enumeration has no None, so a value outside it gets the name that claims no axis.
    return "NotAxisAligned";
}

std::string TrackableId::toString() const {
    // Holds 16 digits, the hyphen, 16 digits and the terminating zero: 34 characters. Zero padding
    // keeps the length fixed, so ids 1 and 42 give "0000000000000001-000000000000002A".
    char text[34];
    std::snprintf(text, sizeof text, "%016llX-%016llX", static_cast<unsigned long long>(subId1),
                  static_cast<unsigned long long>(subId2));
    return text;
}

}  // namespace hw::ar
