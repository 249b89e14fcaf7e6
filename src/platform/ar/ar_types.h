#pragma once
// Value types of the AR tracking service: session and tracking states, trackable ids and
// types, poses, camera facing directions. toString gives the names scenes and labels show.

#include "platform/engine/math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hw::ar {

enum class ARSessionState {
    None,                  // not yet determined
    Unsupported,           // the device cannot run AR
    CheckingAvailability,  // the availability check is running
    NeedsInstall,          // AR software must be installed first
    Installing,
    Ready,                // can run; not running (never started, or paused)
    SessionInitializing,  // starting up or relocalising
    SessionTracking,      // running
};

enum class TrackingState { None, Limited, Tracking };

// Why tracking is limited (None while it is not).
enum class TrackingStateReason {
    None,
    Initializing,          // the session is starting
    Relocalizing,          // looking for a saved room in the camera image
    ExcessiveMotion,       // the device moves too fast
    InsufficientFeatures,  // the camera sees too little detail
    InsufficientLight,     // the camera image is too dark
};

enum class CameraFacingDirection { None, World, User };

// What a raycast may hit (flags).
enum class TrackableType : std::uint32_t {
    None = 0,
    PlaneWithinPolygon = 1,   // inside a plane's detected boundary polygon
    PlaneWithinBounds = 2,    // inside the rectangle around the boundary
    PlaneWithinInfinity = 4,  // anywhere on the plane's infinite extension
    Planes = 7,
    AllTypes = 7,
};

constexpr TrackableType operator|(TrackableType a, TrackableType b) {
    return static_cast<TrackableType>(static_cast<std::uint32_t>(a) |
                                      static_cast<std::uint32_t>(b));
}
constexpr bool hasAny(TrackableType set, TrackableType bits) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(bits)) != 0;
}

enum class PlaneAlignment { HorizontalUp, HorizontalDown, Vertical, NotAxisAligned };

std::string_view toString(ARSessionState state);
std::string_view toString(TrackingState state);
std::string_view toString(TrackingStateReason reason);
std::string_view toString(CameraFacingDirection direction);
std::string_view toString(PlaneAlignment alignment);

// Identifies a trackable for the life of a session; never reused.
struct TrackableId {
    std::uint64_t subId1 = 0;
    std::uint64_t subId2 = 0;
    bool operator==(const TrackableId&) const = default;
    bool operator<(const TrackableId& o) const {
        return subId1 < o.subId1 || (subId1 == o.subId1 && subId2 < o.subId2);
    }
    // "0123456789ABCDEF-FEDCBA9876543210"
    std::string toString() const;
};

struct Pose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 forward() const { return rotation * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation * Vec3(1, 0, 0); }
    // This pose applied to `local`: `local` given in this pose's frame, returned in the frame
    // this pose is given in.
    Pose operator*(const Pose& local) const {
        return Pose{position + rotation * local.position, rotation * local.rotation};
    }
    Pose inverse() const {
        const Quat back = glm::inverse(rotation);
        return Pose{back * -position, back};
    }
};

}  // namespace hw::ar

namespace hw::ar {

// Sent with every camera frame while the session tracks.
struct ARCameraFrameEventArgs {
    double timestamp = 0;                    // seconds, engine time of the frame
    std::optional<float> averageBrightness;  // light estimate, 0..1, when the device gives one
};

}  // namespace hw::ar
