/*
 * Reads the JSON description of a simulated device and room into an Environment, checking values
 * as it goes. load opens the file and hands its root to parse, which passes each section to a
 * reader of its own. An optional member that is absent leaves the default of its struct in place,
 * so the defaults are part of the format. Errors are raised on the reader of the offending value
 * where there is one, so that the report points at it. Range checks are mostly written as a
 * negated condition, because a NaN fails every comparison and is then rejected too.
 */
#include "platform/ar/environment.h"

#include "platform/ar/plane_geometry.h"
#include "platform/io/json_reader.h"

#include <algorithm>
#include <cmath>

namespace hw::ar {
namespace {

// An absent key gives `fallback` unchecked; zero is a valid count, only negative ones are refused.
int readFrames(const io::JsonReader& object, std::string_view key, int fallback) {
    auto member = object.find(key);
    if (!member) return fallback;
    const int frames = member->asInt();
    if (frames < 0) member->fail("expected a number of frames of 0 or more");
    return frames;
}

float readSeconds(const io::JsonReader& value) {
    // The finiteness test is needed beside the sign test: NaN < 0 is false, and infinity is not
    // negative, so both would otherwise pass as times.
    const float s = value.asFloat();
    if (!std::isfinite(s) || s < 0) value.fail("expected seconds of 0 or more");
    return s;
}

DeviceSpec readDevice(const io::JsonReader& d) {
    d.expectOnly({"supportsAR", "availabilityCheckFrames", "needsInstall", "installFrames",
                  "initializingFrames", "faceTracking", "eyeTracking", "userFacingCamera",
                  "cameraFieldOfView"});
    DeviceSpec device;
    // Each read passes the field's present value as the fallback, so DeviceSpec alone decides what
    // an omitted member means.
    device.supportsAR = d.get("supportsAR", device.supportsAR);
    device.availabilityCheckFrames =
        readFrames(d, "availabilityCheckFrames", device.availabilityCheckFrames);
    device.needsInstall = d.get("needsInstall", device.needsInstall);
    device.installFrames = readFrames(d, "installFrames", device.installFrames);
    device.initializingFrames = readFrames(d, "initializingFrames", device.initializingFrames);
    device.faceTracking = d.get("faceTracking", device.faceTracking);
    device.eyeTracking = d.get("eyeTracking", device.eyeTracking);
    device.userFacingCamera = d.get("userFacingCamera", device.userFacingCamera);
    if (const auto fov = d.find("cameraFieldOfView")) {
        device.cameraFieldOfView = fov->asFloat();
        if (!(device.cameraFieldOfView > 0 && device.cameraFieldOfView < 180)) {
            fov->fail("expected degrees above 0 and below 180");
        }
    }
    // Compares the final values, after defaults have been applied, so the order of the two members
    // in the file does not matter. The error is placed on "eyeTracking", the member that makes the
    // demand.
    if (device.eyeTracking && !device.faceTracking) {
        d.at("eyeTracking").fail("eye tracking needs \"faceTracking\": true");
    }
    return device;
}

SurfaceSpec readSurface(const io::JsonReader& s) {
    // Built once, on the first call, and shared by every surface read afterwards.
    static const std::vector<std::string> kShapes = {"cube",   "quad",    "plane",
                                                     "sphere", "capsule", "cylinder"};
    s.expectOnly({"name", "shape", "position", "rotation", "size", "color"});
    SurfaceSpec surface;
    surface.name = s.get("name", "Surface");
    if (auto shape = s.find("shape")) {
        surface.shape = shape->asString();
        if (std::find(kShapes.begin(), kShapes.end(), surface.shape) == kShapes.end()) {
            shape->expected(
                "one of \"cube\", \"quad\", \"plane\", \"sphere\", \"capsule\", "
                "\"cylinder\"");
        }
    }
    // Position is the one member a surface must give; the others fall back to defaults.
    surface.position = s.at("position").asVec3();
    if (auto r = s.find("rotation")) surface.rotation = r->asRotation();
    if (auto size = s.find("size")) {
        surface.size = size->asVec3();
        // All three sides must be positive even for flat shapes, so a quad of size [2, 1, 0] is
        // refused.
        if (!(surface.size.x > 0 && surface.size.y > 0 && surface.size.z > 0)) {
            size->fail("every side of a surface must be positive");
        }
    }
    if (auto c = s.find("color")) surface.color = c->asColor();
    return surface;
}

PlaneSpec readPlane(const io::JsonReader& p) {
    p.expectOnly({"name", "position", "rotation", "boundary", "detect"});
    PlaneSpec plane;
    plane.name = p.get("name", "Plane");
    plane.pose.position = p.at("position").asVec3();
    if (auto r = p.find("rotation")) plane.pose.rotation = r->asRotation();
    // Kept in a variable so that the checks on the whole outline can report against "boundary"
    // rather than against one point.
    const io::JsonReader boundary = p.at("boundary");
    for (const io::JsonReader& point : boundary.items()) plane.boundary.push_back(point.asVec2());
    // The count is checked first, so the geometry functions below get at least three points.
    if (plane.boundary.size() < 3) boundary.fail("a boundary needs at least three points");
    if (polygonSelfIntersects(plane.boundary)) boundary.fail("the boundary crosses itself");
    const PolygonBounds bounds = polygonBounds(plane.boundary);
    // Points that all share one coordinate, such as [0, 0], [1, 0], [2, 0], enclose nothing: a
    // side of the rectangle around them is zero.
    if (!(bounds.size.x > 0 && bounds.size.y > 0)) boundary.fail("the boundary has no area");
    const io::JsonReader detect = p.at("detect");
    detect.expectOnly({"at", "afterInView"});
    if (auto at = detect.find("at")) plane.detectAt = readSeconds(*at);
    if (auto view = detect.find("afterInView")) plane.detectAfterInView = readSeconds(*view);
    // The two flags are equal when both times are given or neither is, so this one comparison
    // refuses both cases. With only "at": 2, the flags are true and false, and the plane is
    // accepted.
    if (plane.detectAt.has_value() == plane.detectAfterInView.has_value()) {
        detect.fail("expected exactly one of \"at\" (seconds) and \"afterInView\" (seconds)");
    }
    return plane;
}

TrackingState readTrackingState(const io::JsonReader& value) {
    const std::string name = value.asString();
    for (TrackingState s : {TrackingState::None, TrackingState::Limited, TrackingState::Tracking}) {
        if (toString(s) == name) return s;
    }
    // Must not return: no return statement follows, and control running off the end here would be
    // undefined behaviour.
    value.expected("\"None\", \"Limited\" or \"Tracking\"");
}

TrackingStateReason readReason(const io::JsonReader& value) {
    const std::string name = value.asString();
    // None is left out of the candidates, so writing "None" as a reason is an error; a change
    // without a reason omits the member.
    for (TrackingStateReason r :
         {TrackingStateReason::Initializing, TrackingStateReason::Relocalizing,
          TrackingStateReason::ExcessiveMotion, TrackingStateReason::InsufficientFeatures,
          TrackingStateReason::InsufficientLight}) {
        if (toString(r) == name) return r;
    }
    value.expected(
        "\"Initializing\", \"Relocalizing\", \"ExcessiveMotion\", \"InsufficientFeatures\" or "
        "\"InsufficientLight\"");
}

TrackingChange readTrackingChange(const io::JsonReader& t) {
    t.expectOnly({"at", "state", "reason", "noise", "drift"});
    // Braced initialisers run left to right, so "at" is read and checked before "state". The
    // remaining fields keep their defaults until set below.
    TrackingChange change{readSeconds(t.at("at")), readTrackingState(t.at("state"))};
    if (auto reason = t.find("reason")) {
        if (change.state == TrackingState::Tracking) {
            reason->fail("a reason is given only for \"Limited\" or \"None\" tracking");
        }
        change.reason = readReason(*reason);
    }
    if (auto noise = t.find("noise")) {
        change.noise = noise->asFloat();
        if (!(change.noise >= 0 && change.noise <= 10)) {
            noise->fail("expected metres from 0 to 10");
        }
    }
    if (auto drift = t.find("drift")) {
        change.drift = drift->asVec3();
        // Limits the length of the vector, not each component: [6, 8, 0] has length 10 and passes,
        // while [7, 8, 0], about 10.6, is refused.
        if (!(glm::length(change.drift) <= 10))
            drift->fail("expected at most 10 metres per second");
    }
    // Tests values rather than presence, so explicit zeros are accepted with normal tracking.
    if (change.state == TrackingState::Tracking && (change.noise > 0 || change.drift != Vec3(0))) {
        t.fail("noise and drift belong to a period of \"Limited\" tracking");
    }
    return change;
}

Pose readStart(const io::JsonReader& s) {
    if (!s.isObject()) s.expected("an object with \"position\" and \"yaw\"");
    s.expectOnly({"position", "yaw"});
    // The default pose is the identity, so an empty "start" object puts the session's frame
    // exactly on the room's.
    Pose start;
    if (auto position = s.find("position")) start.position = position->asVec3();
    if (auto yaw = s.find("yaw")) {
        const float degrees = yaw->asFloat();
        if (!(std::abs(degrees) <= 360)) yaw->fail("expected degrees from -360 to 360");
        // Yaw turns about the vertical axis only, so the session's up stays the room's up. A yaw
        // of 90 turns the forward direction from +Z to +X.
        start.rotation = glm::angleAxis(degrees * math::kDeg2Rad, Vec3(0, 1, 0));
    }
    return start;
}

RelocalizeTiming readRelocalize(const io::JsonReader& r) {
    if (!r.isObject()) r.expected("an object with \"at\" or \"afterInView\"");
    r.expectOnly({"at", "afterInView"});
    RelocalizeTiming timing;
    if (auto at = r.find("at")) timing.at = readSeconds(*at);
    if (auto view = r.find("afterInView")) timing.afterInView = readSeconds(*view);
    // The same exactly-one rule as a plane's "detect": equal flags mean both or neither was given.
    if (timing.at.has_value() == timing.afterInView.has_value()) {
        r.fail("expected exactly one of \"at\" (seconds) and \"afterInView\" (seconds)");
    }
    return timing;
}

}  // namespace

Environment Environment::load(const std::filesystem::path& file) {
    Environment env = parse(io::JsonReader::load(file));
    // parse refuses an explicit empty name, so an empty room here means the member was absent.
    // "rooms/kitchen.json" then becomes "kitchen", and renaming such a file renames its room.
    if (env.room.empty()) env.room = file.stem().string();
    return env;
}

Environment Environment::parse(const io::JsonReader& root) {
    if (!root.isObject()) root.expected("an object");
    // A new top-level member must be added to this list as well as read below.
    root.expectOnly({"device", "detectionRange", "lightEstimate", "surfaces", "planes", "tracking",
                     "room", "start", "relocalize"});
    Environment env;
    if (auto device = root.find("device")) env.device = readDevice(*device);
    if (auto range = root.find("detectionRange")) {
        env.detectionRange = range->asFloat();
        if (!(env.detectionRange > 0)) range->fail("expected a positive distance in metres");
    }
    if (auto light = root.find("lightEstimate")) {
        env.lightEstimate = light->asFloat();
        // Both ends are allowed. A reading of 0 is still a reading, distinct from the empty
        // optional left when the member is absent.
        if (!(*env.lightEstimate >= 0 && *env.lightEstimate <= 1)) {
            light->fail("expected a brightness from 0 to 1");
        }
    }
    if (auto surfaces = root.find("surfaces")) {
        for (const io::JsonReader& s : surfaces->items()) env.surfaces.push_back(readSurface(s));
    }
    if (auto planes = root.find("planes")) {
        // File order is kept, since a TrackedPlane refers to its environment plane by index.
        for (const io::JsonReader& p : planes->items()) env.planes.push_back(readPlane(p));
    }
    if (auto tracking = root.find("tracking")) {
        for (const io::JsonReader& t : tracking->items()) {
            env.tracking.push_back(readTrackingChange(t));
        }
        // Entries may be written in any order and come out by ascending time. Stability keeps file
        // order among equal times: entries at 5, 2 and 2 become the first 2, the second 2, then 5.
        std::stable_sort(env.tracking.begin(), env.tracking.end(),
                         [](const auto& a, const auto& b) { return a.at < b.at; });
    }
    if (auto room = root.find("room")) {
        env.room = room->asString();
        if (env.room.empty()) room->fail("expected a room name that is not empty");
    }
    if (auto start = root.find("start")) env.start = readStart(*start);
    if (auto relocalize = root.find("relocalize")) env.relocalize = readRelocalize(*relocalize);
    return env;
}

}  // namespace hw::ar
