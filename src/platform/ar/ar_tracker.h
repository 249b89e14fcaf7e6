#pragma once
// ARTracker: the simulated AR tracking service, an engine service ticking in frame step 5
// (ServiceOrder::Tracking, before the web dispatcher and the event system).
//
// It holds what a real AR runtime would: the session state machine, the session identifier,
// the tracking state, the camera's facing direction and the planes detected so far. The
// AR components (ARSession, ARCameraManager, ARPlaneManager, ARRaycastManager, ...) are thin
// views onto it; applications use those, not this class.
//
// Each tick, in this order:
//  0. sets the AR camera's vertical field of view from the device's camera and the screen's
//     orientation (the device's "cameraFieldOfView" runs along the phone's long side);
//  1. advances a running availability check, install or session start-up (each takes the
//     number of frames the environment's device gives);
//  2. while the session tracks: advances session time, applies the environment's tracking
//     changes (state, reason, the error of the pose estimate they script) and the requested
//     facing direction, advances a relocalisation, and — while tracking with the
//     world-facing camera — detects planes whose time has come ("at": seconds of tracking)
//     or that have been in view of the AR camera long enough ("afterInView");
//  3. raises planesChanged (ARPlaneManager makes the plane objects), anchorsChanged, then
//     cameraFrame.
// So in the camera frame that first reports a plane, the plane's object already exists.
//
// Frames: the environment describes the room in its own frame; the session's frame starts at
// the environment's "start" pose in it, so planes, anchors and the camera image are given in
// session space, as a phone's runtime gives them. A scripted period of limited tracking may
// put the estimate off (noise, drift): planes and anchors are then reported where the
// device believes them, and come back to their true poses when tracking is normal again.
//
// Anchors: addAnchor pins a pose in the room; worldMap() gives the room's identity and every
// anchor in the room's frame; relocalize(map) in a later session (started elsewhere in the
// room) reports the map's anchors untracked, tracking Limited for "Relocalizing", until the
// camera has seen enough of the room ("relocalize" timing); then they come back, tracked, in
// this session's coordinates. A map of another room is never found.
//
// The AR camera is the camera of the enabled ARSessionOrigin, else the main camera; its
// pose is whatever the scene, a scenario, a viewer or a test gives its object. Planes are
// kept in session space; with an ARSessionOrigin they follow its transform into the world.
//
// installSimulatedTracker() also builds the room's surfaces as scene objects (no colliders)
// on the layer "ARCameraImage", under a root kept across scene loads, so a renderer can draw
// them first, as the camera image.
//
// Ownership: the engine owns the service. Main thread only.

#include "platform/ar/ar_types.h"
#include "platform/ar/environment.h"
#include "platform/ar/plane_geometry.h"
#include "platform/ar/world_map.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/service.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace hw {
class Camera;
class Engine;
class SceneObject;
class Transform;
}  // namespace hw

namespace hw::ar {

class ARSessionOrigin;
class XRFaceSubsystem;

struct TrackedPlane {
    TrackableId id;
    std::string name;
    Pose pose;                   // session space; normal = pose.up()
    std::vector<Vec2> boundary;  // plane-local [x, z]
    PolygonBounds bounds;
    PlaneAlignment alignment = PlaneAlignment::HorizontalUp;
    TrackingState trackingState = TrackingState::Tracking;
    std::size_t source = 0;  // index of the environment plane
};

struct TrackedAnchor {
    TrackableId id;
    Pose pose;      // session space, as the device believes it (meaningless while untracked)
    Pose roomPose;  // where it truly is in the room
    // None while a relocalisation has not found it yet.
    TrackingState trackingState = TrackingState::Tracking;
};

struct AnchorChanges {
    std::vector<const TrackedAnchor*> added;
    std::vector<const TrackedAnchor*> updated;
    std::vector<TrackableId> removed;
};

struct PlaneChanges {
    std::vector<const TrackedPlane*> added;
    std::vector<const TrackedPlane*> updated;
    std::vector<TrackableId> removed;
};

class ARTracker final : public EngineService {
public:
    // The user layer given to the camera-image objects unless "ARCameraImage" already names one.
    static constexpr int kCameraImageLayer = 8;

    ARTracker(Engine& engine, Environment environment);
    ~ARTracker() override;

    ServiceOrder order() const override { return ServiceOrder::Tracking; }
    void frameStep() override;
    void shutdown() override;

    Engine& engine() const { return *engine_; }
    const Environment& environment() const { return environment_; }

    // --- session ---
    ARSessionState state() const { return state_; }
    TrackingState trackingState() const { return trackingState_; }
    // Why tracking is limited; None while tracking is normal.
    TrackingStateReason trackingStateReason() const { return trackingReason_; }
    // Standard hyphenated lower-case GUID; all zeros before the first start, new on reset.
    const std::string& sessionId() const { return sessionId_; }
    double sessionTime() const { return sessionTime_; }
    // Starts the availability check when the state is None; otherwise nothing.
    void requestAvailabilityCheck();
    // Starts installing when the state is NeedsInstall; otherwise nothing.
    void requestInstall();
    // Whether an enabled ARSession wants the session to run. Running starts the session (after
    // the availability check, and an install when needed and `install` allows it); stopping
    // pauses it (state Ready).
    void setSessionRunning(bool running, bool install = true);
    bool sessionRunning() const { return running_; }
    // Forgets every plane and anchor, ends a relocalisation, restarts detection and session
    // time, and makes a new identifier.
    void resetSession();
    // The session's ARSession is gone: the session stops (state Ready) and forgets its planes
    // and identifier, so the next one to run is a new session with a new identifier.
    void endSession();

    // --- camera ---
    void setRequestedFacingDirection(CameraFacingDirection direction) {
        requestedFacing_ = direction;
    }
    CameraFacingDirection requestedFacingDirection() const { return requestedFacing_; }
    CameraFacingDirection currentFacingDirection() const { return currentFacing_; }
    Camera* arCamera() const;
    Event<ARTracker, const ARCameraFrameEventArgs&> cameraFrame;

    // --- space ---
    void setOrigin(ARSessionOrigin* origin);
    ARSessionOrigin* origin() const;
    Pose toWorld(const Pose& sessionPose) const;
    Pose toSession(const Pose& worldPose) const;

    // --- trackables ---
    const std::vector<std::unique_ptr<TrackedPlane>>& planes() const { return planes_; }
    const TrackedPlane* findPlane(const TrackableId& id) const;
    Event<ARTracker, const PlaneChanges&> planesChanged;

    // Pins `sessionPose` (session space, as the device now sees it) to the room; reported in
    // the next tick's anchorsChanged.
    TrackableId addAnchor(const Pose& sessionPose);
    // False when there is no such anchor.
    bool removeAnchor(const TrackableId& id);
    const std::vector<std::unique_ptr<TrackedAnchor>>& anchors() const { return anchors_; }
    const TrackedAnchor* findAnchor(const TrackableId& id) const;
    Event<ARTracker, const AnchorChanges&> anchorsChanged;

    // The room's identity and every anchor (found or still sought) in the room's frame.
    WorldMap worldMap() const;
    // Looks for `map`'s room: its anchors join this session untracked (ids kept) and are found
    // once the camera has seen enough of the room. Replaces a relocalisation under way.
    void relocalize(const WorldMap& map);
    bool relocalizing() const { return relocalizing_; }
    // Gives up a relocalisation: the anchors not found yet are removed.
    void stopRelocalizing();
    // Null when the device has no face tracking.
    const XRFaceSubsystem* faceSubsystem() const { return faceSubsystem_.get(); }

    // The root of the camera-image objects and their layer.
    SceneObject* cameraImageRoot() const { return cameraImage_.get(); }
    int cameraImageLayer() const { return cameraImageLayer_; }

private:
    friend ARTracker& installSimulatedTracker(Engine&, Environment);
    struct Detection {
        float inView = 0;  // seconds in view so far
        bool detected = false;
    };

    void fitCameraToScreen();
    void advanceStateMachine();
    void startInitializing();
    void track(float dt, PlaneChanges& changes, AnchorChanges& anchorChanges);
    void applyTrackingChanges(PlaneChanges& planeChanges, AnchorChanges& anchorChanges);
    void advanceRelocalization(float dt, AnchorChanges& changes);
    void detectPlanes(float dt, PlaneChanges& changes);
    bool inView(const PlaneSpec& plane, const Camera& camera) const;
    // Where the device believes a room pose lies in session space, error included.
    Pose believed(const Pose& roomPose) const;
    void forgetTrackables();
    std::string newGuid();

    Engine* engine_;
    Environment environment_;
    ARSessionState state_ = ARSessionState::None;
    TrackingState trackingState_ = TrackingState::None;
    bool running_ = false;
    bool autoInstall_ = true;
    int framesLeft_ = 0;
    std::string sessionId_;
    double sessionTime_ = 0;
    CameraFacingDirection requestedFacing_ = CameraFacingDirection::World;
    CameraFacingDirection currentFacing_ = CameraFacingDirection::World;
    Ref<ARSessionOrigin> origin_;
    std::vector<Detection> detection_;  // one per environment plane
    std::vector<std::unique_ptr<TrackedPlane>> planes_;
    std::vector<TrackableId> pendingRemoved_;
    std::vector<std::unique_ptr<TrackedAnchor>> anchors_;
    std::vector<TrackableId> pendingAnchorsAdded_;
    std::vector<TrackableId> pendingAnchorsRemoved_;
    std::uint64_t nextTrackable_ = 1;
    TrackingStateReason trackingReason_ = TrackingStateReason::None;
    Pose sessionFromRoom_;
    Vec3 error_{0};  // the pose estimate's offset, session space
    bool relocalizing_ = false;
    bool foreignMap_ = false;  // the map being sought is of another room
    float relocalizeProgress_ = 0;
    std::unique_ptr<XRFaceSubsystem> faceSubsystem_;
    Ref<SceneObject> cameraImage_;
    int cameraImageLayer_ = kCameraImageLayer;
    std::mt19937_64 random_;
};

// Adds the simulated tracker to `engine` with the given environment and builds its camera
// image. Throws std::logic_error when the engine already has a tracker.
ARTracker& installSimulatedTracker(Engine& engine, Environment environment);
// The same with an environment file (io::FileError naming file, JSON path and reason).
ARTracker& installSimulatedTracker(Engine& engine, const std::filesystem::path& environmentFile);

}  // namespace hw::ar
