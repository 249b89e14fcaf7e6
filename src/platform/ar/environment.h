#pragma once
// Environment: the room and device the simulated AR tracker pretends to see, read from JSON.
//
//   {
//     "device": { "supportsAR": true, "availabilityCheckFrames": 3, "needsInstall": false,
//                 "installFrames": 30, "initializingFrames": 5, "faceTracking": true,
//                 "eyeTracking": false, "userFacingCamera": true,
//                 "cameraFieldOfView": 60 },  // degrees along the phone's long side
//     "detectionRange": 6,            // metres: farther planes are never "in view"
//     "lightEstimate": 0.8,           // average brightness sent with camera frames (optional)
//     "surfaces": [                   // what the camera image shows
//       { "name": "Floor", "shape": "cube", "position": [0, -0.01, 2], "rotation": [0, 0, 0],
//         "size": [6, 0.02, 6], "color": "#8d8377" } ],
//     "planes": [                     // what the tracker detects
//       { "name": "Floor", "position": [0, 0, 2], "rotation": [0, 0, 0],
//         "boundary": [[-2, -2], [2, -2], [2, 2], [-2, 2]],
//         "detect": { "afterInView": 1.5 } } ],   // or { "at": 2.0 } seconds of tracking
//     "tracking": [                   // scripted trouble: limited periods with their reason
//       { "at": 20, "state": "Limited", "reason": "ExcessiveMotion",
//         "noise": 0.02, "drift": [0.05, 0, 0] },   // metres of jitter, metres per second
//       { "at": 22, "state": "Tracking" } ],
//     "room": "living-room",          // the room's identity in saved world maps
//     "start": { "position": [1.5, 0, 0], "yaw": 90 },  // the session's origin in the room
//     "relocalize": { "afterInView": 1.5 }            // or { "at": 2.0 } seconds
//   }
//
// Positions are metres in the room's frame, rotations Euler degrees (or a quaternion). The
// session's own frame starts where the device starts: "start" gives that pose in the room
// (a position and a turn about the vertical, in degrees; gravity keeps the session upright),
// by default the room's origin, so the room's frame is the session's. A plane's
// normal is its local +y; its boundary polygon lies in its local x-z plane, as [x, z] points
// around its position (either winding, at least three points, not crossing itself). Surface
// shapes are the built-in meshes ("cube", "quad", "plane", "sphere", "cylinder", "capsule"),
// scaled by "size".
//
// A session given a saved world map of the same room finds it again ("relocalize": after that
// many seconds of tracking, or of seeing the room's planes; by default one second in view);
// the map of another room is never found.
//
// Errors name the file, the JSON path and what was expected (io::FileError).

#include "platform/ar/ar_types.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hw::io {
class JsonReader;
}

namespace hw::ar {

struct DeviceSpec {
    bool supportsAR = true;
    int availabilityCheckFrames = 1;
    bool needsInstall = false;
    int installFrames = 1;
    int initializingFrames = 1;
    bool faceTracking = false;
    bool eyeTracking = false;
    bool userFacingCamera = true;
    // The world-facing camera's field of view along the phone's long side, in degrees: the
    // vertical one in portrait, the horizontal one in landscape.
    float cameraFieldOfView = 60;
};

struct SurfaceSpec {
    std::string name;
    std::string shape = "cube";
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 size{1};
    Color color{0.6f, 0.6f, 0.6f, 1};
};

struct PlaneSpec {
    std::string name;
    Pose pose;
    std::vector<Vec2> boundary;  // plane-local [x, z]
    // Tracked once this many seconds of tracking have passed...
    std::optional<float> detectAt;
    // ...or once it has been in view of the camera for this many seconds.
    std::optional<float> detectAfterInView;
};

struct TrackingChange {
    float at = 0;  // seconds of tracking since the session (re)started
    TrackingState state = TrackingState::Tracking;
    TrackingStateReason reason = TrackingStateReason::None;  // only while not Tracking
    // While the change holds, the tracker's idea of where things are is off: by a random
    // jitter of up to `noise` metres each frame plus `drift` metres per second since it began.
    float noise = 0;
    Vec3 drift{0};
};

// When a session given a saved world map recognises the room.
struct RelocalizeTiming {
    std::optional<float> at;           // seconds of tracking
    std::optional<float> afterInView;  // seconds with a plane of the room in view
};

struct Environment {
    // The room's identity defaults to the file's name without its extension.
    static Environment load(const std::filesystem::path& file);
    static Environment parse(const io::JsonReader& root);

    DeviceSpec device;
    float detectionRange = 6;
    std::optional<float> lightEstimate;
    std::vector<SurfaceSpec> surfaces;
    std::vector<PlaneSpec> planes;
    std::vector<TrackingChange> tracking;  // sorted by time
    std::string room;
    Pose start;  // the session's origin in the room's frame
    RelocalizeTiming relocalize{std::nullopt, 1.0f};
};

}  // namespace hw::ar
