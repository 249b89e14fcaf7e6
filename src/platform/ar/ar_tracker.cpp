/*
 * Simulates an AR device from an Environment. Each frameStep() advances the session state, gathers
 * plane and anchor changes, and raises planesChanged, anchorsChanged and cameraFrame in that
 * order. Poses pass through three spaces: the room holds the truth, the session is the device's
 * view of it from environment_.start, and the world is the session seen through the origin.
 * believed() goes from room to session and adds the current tracking error. Additions and removals
 * requested between steps wait in pending lists for the next one.
 */
#include "platform/ar/ar_tracker.h"

#include "platform/ar/ar_face_manager.h"
#include "platform/ar/ar_session_origin.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace hw::ar {
namespace {

constexpr const char* kNoSession = "00000000-0000-0000-0000-000000000000";

PlaneAlignment alignmentOf(const Quat& rotation) {
    const Vec3 normal = rotation * Vec3(0, 1, 0);
    // The limits apply to the height of the unit normal: 0.98 allows about 11 degrees of tilt from
    // level, 0.02 only about 1 degree from upright. Everything between is NotAxisAligned.
    if (normal.y > 0.98f) return PlaneAlignment::HorizontalUp;
    if (normal.y < -0.98f) return PlaneAlignment::HorizontalDown;
    if (std::abs(normal.y) < 0.02f) return PlaneAlignment::Vertical;
    return PlaneAlignment::NotAxisAligned;
}

// The camera image layer (Camera::kCameraImageLayerName), naming kCameraImageLayer (or the next
// free user layer) when there is none yet.
int cameraImageLayer(Layers& layers) {
    if (auto layer = layers.nameToLayer(Camera::kCameraImageLayerName)) return *layer;
    for (int l = ARTracker::kCameraImageLayer; l < 32; ++l) {
        // Only a layer without a name is taken, so layers the project has named keep their
        // meaning.
        if (layers.layerToName(l).empty()) {
            layers.setName(l, std::string(Camera::kCameraImageLayerName));
            return l;
        }
    }
    throw std::logic_error("no free user layer left for \"" +
                           std::string(Camera::kCameraImageLayerName) + "\"");
}

SceneObject& buildCameraImage(Engine& engine, const Environment& env, int layer) {
    SceneObject& root = engine.createObject("AR Camera Image");
    root.setLayer(layer);
    // The surfaces are given in the room's frame, the root puts them into session space.
    const Pose sessionFromRoom = env.start.inverse();
    root.transform().setLocalPositionAndRotation(sessionFromRoom.position,
                                                 sessionFromRoom.rotation);
    // The simulated room belongs to the device and not to a scene, so it has to survive scene
    // loads.
    engine.dontDestroyOnLoad(root);
    for (const SurfaceSpec& s : env.surfaces) {
        SceneObject& surface = engine.createObject(s.name, &root.transform());
        surface.setLayer(layer);
        surface.transform().setLocalPositionAndRotation(s.position, s.rotation);
        surface.transform().setLocalScale(s.size);
        surface.addComponent<render::MeshFilter>().setMesh(render::Mesh::createBuiltin(s.shape));
        auto& renderer = surface.addComponent<render::MeshRenderer>();
        render::Material& material = renderer.setMaterial(render::Material::withShader("Standard"));
        material.setName(s.name);
        material.setColor(s.color);
    }
    return root;
}

}  // namespace

// Members are initialised in the order of their declaration: environment_ has to stay declared
// before detection_ and sessionFromRoom_, which read it. The random seed differs from run to run,
// and so do session identifiers and tracking noise.
ARTracker::ARTracker(Engine& engine, Environment environment)
    : engine_(&engine),
      environment_(std::move(environment)),
      sessionId_(kNoSession),
      detection_(environment_.planes.size()),
      sessionFromRoom_(environment_.start.inverse()),
      random_(std::random_device{}()) {
    if (environment_.device.faceTracking) {
        faceSubsystem_ = std::make_unique<XRFaceSubsystem>(
            XRFaceSubsystemDescriptor{true, environment_.device.eyeTracking});
    }
}

ARTracker::~ARTracker() = default;

// --- session ---

void ARTracker::requestAvailabilityCheck() {
    // A repeated request must not restart a countdown that is under way or discard a known result.
    if (state_ != ARSessionState::None) return;
    state_ = ARSessionState::CheckingAvailability;
    // framesLeft_ is shared by the check, the install and the initialization; each belongs to a
    // different state, so only one counts at a time.
    framesLeft_ = environment_.device.availabilityCheckFrames;
}

void ARTracker::requestInstall() {
    if (state_ != ARSessionState::NeedsInstall) return;
    state_ = ARSessionState::Installing;
    framesLeft_ = environment_.device.installFrames;
}

void ARTracker::setSessionRunning(bool running, bool install) {
    // Both wishes are stored before the state is looked at, because advanceStateMachine() needs
    // them when a check or install ends some frames later.
    running_ = running;
    autoInstall_ = install;
    if (running) {
        // The three tests run in sequence on whatever state the one before left. From None this
        // only starts the check; from Ready it goes straight to initializing.
        if (state_ == ARSessionState::None) requestAvailabilityCheck();
        if (state_ == ARSessionState::NeedsInstall && install) requestInstall();
        if (state_ == ARSessionState::Ready) startInitializing();
    } else if (state_ == ARSessionState::SessionInitializing ||
               state_ == ARSessionState::SessionTracking) {
        state_ = ARSessionState::Ready;
        trackingState_ = TrackingState::None;
    }
}

void ARTracker::startInitializing() {
    state_ = ARSessionState::SessionInitializing;
    trackingState_ = TrackingState::None;
    framesLeft_ = environment_.device.initializingFrames;
    // Only a session without an identifier gets a new one, so pausing and resuming keeps it.
    if (sessionId_ == kNoSession) sessionId_ = newGuid();
}

void ARTracker::forgetTrackables() {
    // The ids are queued before the planes go, since the next frameStep() has nothing else to
    // report the removal with.
    for (const auto& plane : planes_) pendingRemoved_.push_back(plane->id);
    planes_.clear();
    for (const auto& anchor : anchors_) pendingAnchorsRemoved_.push_back(anchor->id);
    anchors_.clear();
    // frameStep() looks up each id in this list, and an id whose anchor is gone would put a null
    // into the added anchors.
    pendingAnchorsAdded_.clear();
    relocalizing_ = false;
    error_ = Vec3(0);
    // With fresh detection records and the session time back at 0, planes are detected anew and
    // timed changes run again from their start.
    detection_.assign(environment_.planes.size(), Detection{});
    sessionTime_ = 0;
}

void ARTracker::resetSession() {
    forgetTrackables();
    sessionId_ = newGuid();
    // Only a tracking session starts over. One still initializing continues its countdown and a
    // paused one stays paused. The identifier set above survives, as startInitializing() replaces
    // only kNoSession.
    if (state_ == ARSessionState::SessionTracking) startInitializing();
}

void ARTracker::endSession() {
    setSessionRunning(false);
    // The removals queued here still reach listeners, because frameStep() reports them in any
    // session state.
    forgetTrackables();
    sessionId_ = kNoSession;
}

// --- anchors and world maps ---

Pose ARTracker::believed(const Pose& roomPose) const {
    Pose pose = sessionFromRoom_ * roomPose;
    // The error is a pure shift along the session's axes; the rotation stays true.
    pose.position += error_;
    return pose;
}

TrackableId ARTracker::addAnchor(const Pose& sessionPose) {
    auto anchor = std::make_unique<TrackedAnchor>();
    anchor->id = TrackableId{0xA7C4, nextTrackable_++};
    anchor->pose = sessionPose;
    // What the device sees as `sessionPose` lies, in truth, where the estimate's error is
    // taken out again.
    Pose truth = sessionPose;
    // With an error of 0.1 along x, an anchor placed at x = 1.0 truly lies at 0.9. believed()
    // gives 1.0 again while that error lasts and 0.9 once it is gone.
    truth.position -= error_;
    anchor->roomPose = environment_.start * truth;
    // Limited and not None, even without tracking: None marks an anchor from a map that has not
    // been found yet, which stopRelocalizing() would remove.
    anchor->trackingState = trackingState_ == TrackingState::Tracking ? TrackingState::Tracking
                                                                      : TrackingState::Limited;
    pendingAnchorsAdded_.push_back(anchor->id);
    anchors_.push_back(std::move(anchor));
    // The local pointer has been moved from, so the id is read from the stored anchor.
    return anchors_.back()->id;
}

bool ARTracker::removeAnchor(const TrackableId& id) {
    for (auto it = anchors_.begin(); it != anchors_.end(); ++it) {
        if ((*it)->id != id) continue;
        anchors_.erase(it);
        const auto pending =
            std::find(pendingAnchorsAdded_.begin(), pendingAnchorsAdded_.end(), id);
        if (pending != pendingAnchorsAdded_.end()) {
            pendingAnchorsAdded_.erase(pending);  // never reported: nothing to take back
        } else {
            pendingAnchorsRemoved_.push_back(id);
        }
        return true;
    }
    return false;
}

const TrackedAnchor* ARTracker::findAnchor(const TrackableId& id) const {
    for (const auto& anchor : anchors_) {
        if (anchor->id == id) return anchor.get();
    }
    return nullptr;
}

WorldMap ARTracker::worldMap() const {
    WorldMap map{environment_.room, {}};
    map.anchors.reserve(anchors_.size());
    // Room poses are saved, so a map depends neither on where the session started nor on its
    // tracking error.
    for (const auto& anchor : anchors_) map.anchors.push_back({anchor->id, anchor->roomPose});
    return map;
}

void ARTracker::relocalize(const WorldMap& map) {
    // Ends an earlier attempt first, which drops the anchors it had not found.
    stopRelocalizing();
    for (const MappedAnchor& mapped : map.anchors) {
        // An anchor that is already known keeps its own pose and state.
        if (findAnchor(mapped.id)) continue;
        auto anchor = std::make_unique<TrackedAnchor>();
        anchor->id = mapped.id;
        anchor->roomPose = mapped.pose;
        anchor->trackingState = TrackingState::None;
        // Moves the counter past ids that addAnchor() gave out when the map was made. With
        // nextTrackable_ at 3 and a mapped subId2 of 7 it becomes 8, so a new anchor cannot repeat
        // a mapped id.
        if (mapped.id.subId1 == 0xA7C4)
            nextTrackable_ = std::max(nextTrackable_, mapped.id.subId2 + 1);
        pendingAnchorsAdded_.push_back(anchor->id);
        anchors_.push_back(std::move(anchor));
    }
    relocalizing_ = true;
    // A map of another room still starts relocalizing but makes no progress, so tracking stays
    // limited until stopRelocalizing() or a reset.
    foreignMap_ = map.room != environment_.room;
    relocalizeProgress_ = 0;
}

void ARTracker::stopRelocalizing() {
    if (!relocalizing_) return;
    relocalizing_ = false;
    // Ids are collected first, because removeAnchor() erases from anchors_ and would invalidate
    // the loop over it.
    std::vector<TrackableId> lost;
    for (const auto& anchor : anchors_) {
        if (anchor->trackingState == TrackingState::None) lost.push_back(anchor->id);
    }
    for (const TrackableId& id : lost) removeAnchor(id);
}

std::string ARTracker::newGuid() {
    std::uniform_int_distribution<std::uint64_t> bits;
    // The fixed bits show in the text: the third group begins with 4, the fourth with 8, 9, a or
    // b.
    const std::uint64_t hi = (bits(random_) & ~0xF000ull) | 0x4000ull;        // version 4
    const std::uint64_t lo = (bits(random_) & ~(3ull << 62)) | (2ull << 62);  // RFC 4122 variant
    // 32 hex digits, 4 hyphens and the terminating zero make 37.
    char text[37];
    std::snprintf(text, sizeof text, "%08llx-%04llx-%04llx-%04llx-%012llx",
                  static_cast<unsigned long long>(hi >> 32),
                  static_cast<unsigned long long>((hi >> 16) & 0xFFFF),
                  static_cast<unsigned long long>(hi & 0xFFFF),
                  static_cast<unsigned long long>(lo >> 48),
                  static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return text;
}

// --- camera and space ---

void ARTracker::setOrigin(ARSessionOrigin* origin) {
    origin_ = Ref<ARSessionOrigin>(origin);
}

ARSessionOrigin* ARTracker::origin() const {
    return origin_.get();
}

Camera* ARTracker::arCamera() const {
    if (origin_ && origin_->camera) return origin_->camera.get();
    return Camera::main();
}

Pose ARTracker::toWorld(const Pose& p) const {
    if (!origin_) return p;
    const Transform& t = origin_->transform();
    // The position takes the origin's full transform, while the rotation is only turned. Without
    // an origin, session space is world space.
    return Pose{t.transformPoint(p.position), t.rotation() * p.rotation};
}

Pose ARTracker::toSession(const Pose& p) const {
    if (!origin_) return p;
    const Transform& t = origin_->transform();
    return Pose{t.inverseTransformPoint(p.position), glm::inverse(t.rotation()) * p.rotation};
}

const TrackedPlane* ARTracker::findPlane(const TrackableId& id) const {
    for (const auto& plane : planes_) {
        if (plane->id == id) return plane.get();
    }
    return nullptr;
}

// The AR camera is the phone's own: its field of view along the phone's long side is fixed,
// so turning the phone swaps the horizontal and vertical fields of view and the room (and a
// window's text) keeps its size in pixels. A head-mounted viewer's eyes keep the scene's.
void ARTracker::fitCameraToScreen() {
    Camera* camera = arCamera();
    if (!environment_.device.supportsAR || !camera || camera->drawsStereo()) return;
    const Screen& screen = engine_->screen();
    const float alongLongSide = environment_.device.cameraFieldOfView;
    // In portrait the long side is vertical, the direction fieldOfView measures, so the value is
    // used as it is.
    if (screen.width() <= screen.height() || screen.width() <= 0) {
        camera->fieldOfView = alongLongSide;
        return;
    }
    // Half-angle tangents scale with the side lengths, angles do not. For 60 degrees along the
    // long side of a 2000 x 1000 screen: tan 30 = 0.577, halved 0.289, which gives about 32
    // degrees vertically.
    const float tanHalf = std::tan(alongLongSide * 0.5f * math::kDeg2Rad) * float(screen.height()) /
                          float(screen.width());
    camera->fieldOfView = 2 * std::atan(tanHalf) * math::kRad2Deg;
}

// --- ticking ---

void ARTracker::frameStep() {
    fitCameraToScreen();
    advanceStateMachine();
    PlaneChanges changes;
    // The pending lists are emptied before listeners run, so an anchor or reset requested by a
    // listener is queued for the next step.
    changes.removed = std::exchange(pendingRemoved_, {});
    AnchorChanges anchorChanges;
    anchorChanges.removed = std::exchange(pendingAnchorsRemoved_, {});
    for (const TrackableId& id : std::exchange(pendingAnchorsAdded_, {})) {
        // The lookup finds an anchor, since removeAnchor() and forgetTrackables() also take its id
        // out of the pending list.
        anchorChanges.added.push_back(findAnchor(id));
    }
    if (state_ == ARSessionState::SessionTracking) {
        track(engine_->time().deltaTime, changes, anchorChanges);
    }
    if (!changes.added.empty() || !changes.updated.empty() || !changes.removed.empty()) {
        planesChanged.invokeEach(
            [&](const std::exception_ptr& e) {
                engine_->reportException(nullptr, "AR planesChanged", e);
            },
            changes);
    }
    if (!anchorChanges.added.empty() || !anchorChanges.updated.empty() ||
        !anchorChanges.removed.empty()) {
        anchorsChanged.invokeEach(
            [&](const std::exception_ptr& e) {
                engine_->reportException(nullptr, "AR anchorsChanged", e);
            },
            anchorChanges);
    }
    // The state is read again because a listener above may have paused or reset the session.
    if (state_ == ARSessionState::SessionTracking) {
        const ARCameraFrameEventArgs frame{engine_->time().time, environment_.lightEstimate};
        cameraFrame.invokeEach(
            [&](const std::exception_ptr& e) {
                engine_->reportException(nullptr, "AR cameraFrame", e);
            },
            frame);
    }
}

void ARTracker::advanceStateMachine() {
    switch (state_) {
        case ARSessionState::CheckingAvailability:
            // A count of 2 returns on two steps and moves on at the third; a count of 0 moves on
            // at the first.
            if (framesLeft_-- > 0) return;
            if (!environment_.device.supportsAR) {
                state_ = ARSessionState::Unsupported;
                return;
            }
            state_ = environment_.device.needsInstall ? ARSessionState::NeedsInstall
                                                      : ARSessionState::Ready;
            // Continues what setSessionRunning() could not do while the check ran. Without
            // autoInstall_ the state rests at NeedsInstall until an install is requested.
            if (running_ && state_ == ARSessionState::NeedsInstall && autoInstall_) {
                requestInstall();
            } else if (running_ && state_ == ARSessionState::Ready) {
                startInitializing();
            }
            return;
        case ARSessionState::Installing:
            if (framesLeft_-- > 0) return;
            state_ = ARSessionState::Ready;
            if (running_) startInitializing();
            return;
        case ARSessionState::SessionInitializing:
            if (framesLeft_-- > 0) return;
            // frameStep() tests the state after this, so the same step already tracks and sends
            // the first camera frame.
            state_ = ARSessionState::SessionTracking;
            trackingState_ = TrackingState::Tracking;
            return;
        default:
            return;
    }
}

void ARTracker::track(float dt, PlaneChanges& changes, AnchorChanges& anchorChanges) {
    sessionTime_ += dt;
    // Resolved anew each step; a request for the user-facing camera falls back to World when the
    // device has none.
    currentFacing_ =
        requestedFacing_ == CameraFacingDirection::User && environment_.device.userFacingCamera
            ? CameraFacingDirection::User
            : CameraFacingDirection::World;
    // Has to come first: it sets the tracking state and reason that relocalization and the test
    // below depend on.
    applyTrackingChanges(changes, anchorChanges);
    advanceRelocalization(dt, anchorChanges);
    if (trackingState_ != TrackingState::Tracking ||
        currentFacing_ != CameraFacingDirection::World) {
        return;
    }
    detectPlanes(dt, changes);
}

void ARTracker::applyTrackingChanges(PlaneChanges& planeChanges, AnchorChanges& anchorChanges) {
    const TrackingChange* current = nullptr;
    for (const TrackingChange& change : environment_.tracking) {
        // The last entry whose time has come wins, so the list has to be in ascending order of
        // time.
        if (change.at <= sessionTime_) current = &change;
    }
    TrackingState tracking = current ? current->state : TrackingState::Tracking;
    TrackingStateReason reason = current ? current->reason : TrackingStateReason::None;
    // Relocalizing replaces only normal tracking. A scripted problem keeps its own reason, and
    // that holds up advanceRelocalization().
    if (tracking == TrackingState::Tracking && relocalizing_) {
        tracking = TrackingState::Limited;
        reason = TrackingStateReason::Relocalizing;
    }
    const Vec3 before = error_;
    error_ = Vec3(0);
    if (current && tracking == TrackingState::Limited) {
        // Drift is metres per second since the change began: 0.05 along x after 2 seconds gives
        // 0.1. It is worked out afresh each step, so noise does not add up and the error
        // disappears when tracking is normal.
        error_ = current->drift * float(sessionTime_ - current->at);
        if (current->noise > 0) {
            std::uniform_real_distribution<float> jitter(-current->noise, current->noise);
            error_ += Vec3(jitter(random_), jitter(random_), jitter(random_));
        }
    }
    const bool stateChanged = tracking != trackingState_;
    trackingState_ = tracking;
    trackingReason_ = reason;
    // Steady tracking reports no updates; a growing or noisy error reports them step after step.
    if (!stateChanged && error_ == before) return;
    // Trackables fall back to Limited even when the device reports None, since None on an anchor
    // means not found yet.
    const TrackingState trackableState =
        tracking == TrackingState::Tracking ? TrackingState::Tracking : TrackingState::Limited;
    for (const auto& plane : planes_) {
        plane->trackingState = trackableState;
        // Starts from the true room pose and not from the last estimate, so errors cannot pile up.
        plane->pose = believed(environment_.planes[plane->source].pose);
        planeChanges.updated.push_back(plane.get());
    }
    for (const auto& anchor : anchors_) {
        if (anchor->trackingState == TrackingState::None) continue;  // not found yet
        anchor->trackingState = trackableState;
        anchor->pose = believed(anchor->roomPose);
        anchorChanges.updated.push_back(anchor.get());
    }
}

void ARTracker::advanceRelocalization(float dt, AnchorChanges& changes) {
    // Scripted trouble (too dark, too fast) keeps the room from being recognised.
    if (!relocalizing_ || foreignMap_ || trackingReason_ != TrackingStateReason::Relocalizing ||
        currentFacing_ != CameraFacingDirection::World) {
        return;
    }
    const RelocalizeTiming& timing = environment_.relocalize;
    if (timing.at) {
        // Progress advances only in steps that get past the test above, so a spell of scripted
        // trouble suspends it without resetting it.
        relocalizeProgress_ += dt;
        if (relocalizeProgress_ < *timing.at) return;
    } else {
        const Camera* camera = arCamera();
        // One plane in view is enough to recognise the room. Looking away holds the progress; it
        // does not go back to 0.
        const bool seesRoom =
            camera && std::any_of(environment_.planes.begin(), environment_.planes.end(),
                                  [&](const PlaneSpec& plane) { return inView(plane, *camera); });
        if (seesRoom) relocalizeProgress_ += dt;
        if (relocalizeProgress_ < *timing.afterInView) return;
    }
    // Tracking is normal again from the next tick on (applyTrackingChanges).
    relocalizing_ = false;
    // Anchors from the map get their first session pose here, and the others are reported again
    // along with them.
    for (const auto& anchor : anchors_) {
        anchor->trackingState = TrackingState::Tracking;
        anchor->pose = believed(anchor->roomPose);
        changes.updated.push_back(anchor.get());
    }
}

void ARTracker::detectPlanes(float dt, PlaneChanges& changes) {
    const Camera* camera = arCamera();
    for (std::size_t i = 0; i < environment_.planes.size(); ++i) {
        const PlaneSpec& planeSpec = environment_.planes[i];
        Detection& d = detection_[i];
        // A plane is added once and stays known; only forgetTrackables() lets it be detected
        // again.
        if (d.detected) continue;
        if (planeSpec.detectAt) {
            // A set time applies whether or not the camera looks at the plane.
            d.detected = sessionTime_ >= *planeSpec.detectAt;
        } else if (camera && inView(planeSpec, *camera)) {
            // Time in view adds up over separate glances: 0.5 seconds, a look away and another 0.5
            // satisfy a limit of 1.
            d.inView += dt;
            d.detected = d.inView >= *planeSpec.detectAfterInView;
        }
        if (!d.detected) continue;
        auto plane = std::make_unique<TrackedPlane>();
        plane->id = TrackableId{0x5EED, nextTrackable_++};
        plane->name = planeSpec.name;
        plane->pose = believed(planeSpec.pose);
        plane->boundary = planeSpec.boundary;
        plane->bounds = polygonBounds(planeSpec.boundary);
        plane->alignment = alignmentOf(plane->pose.rotation);
        // The index leads applyTrackingChanges() back to the true pose in the environment, so
        // planes there must keep their order.
        plane->source = i;
        // The plane lives on the heap, so this pointer stays valid when its owner moves into
        // planes_ and when that vector grows.
        changes.added.push_back(plane.get());
        planes_.push_back(std::move(plane));
    }
}

bool ARTracker::inView(const PlaneSpec& plane, const Camera& camera) const {
    // Uses the true pose without the tracking error: what the camera can see depends on where the
    // surface really is.
    const Pose world = toWorld(sessionFromRoom_ * plane.pose);
    const Vec3 eye = camera.transform().position();
    if (glm::dot(eye - world.position, world.up()) <= 0) return false;  // seen from behind
    const auto visible = [&](const Vec3& point) {
        const Vec3 v = camera.worldToViewportPoint(point);
        return v.z > camera.nearClipPlane &&
               glm::distance(eye, point) <= environment_.detectionRange && v.x >= 0 && v.x <= 1 &&
               v.y >= 0 && v.y <= 1;
    };
    const PolygonBounds bounds = polygonBounds(plane.boundary);
    // The centre of the bounding rectangle or any one corner is enough. Points along the edges are
    // not tested, and neither is whether another surface stands in between.
    if (visible(world.position + world.rotation * Vec3(bounds.center.x, 0, bounds.center.y))) {
        return true;
    }
    for (Vec2 corner : plane.boundary) {
        if (visible(world.position + world.rotation * Vec3(corner.x, 0, corner.y))) return true;
    }
    return false;
}

void ARTracker::shutdown() {
    planesChanged.clear();
    anchorsChanged.clear();
    cameraFrame.clear();
    origin_.reset();
    cameraImage_.reset();
}

// --- set-up ---

ARTracker& installSimulatedTracker(Engine& engine, Environment environment) {
    // Checked before anything is built, so a refused call leaves no layer name or room objects
    // behind.
    if (engine.findService<ARTracker>()) {
        throw std::logic_error("installSimulatedTracker: the engine already has an AR tracker");
    }
    const int layer = cameraImageLayer(engine.layers());
    // The room has to be built before the next line moves the environment into the tracker.
    SceneObject& image = buildCameraImage(engine, environment, layer);
    ARTracker& tracker = engine.addService<ARTracker>(engine, std::move(environment));
    tracker.cameraImage_ = Ref<SceneObject>(image);
    tracker.cameraImageLayer_ = layer;
    return tracker;
}

ARTracker& installSimulatedTracker(Engine& engine, const std::filesystem::path& environmentFile) {
    return installSimulatedTracker(engine, Environment::load(environmentFile));
}

}  // namespace hw::ar
