// The AR session: availability check paths, start, pause, resume, reset, identifiers,
// tracking state, camera frames and facing, face tracking support.
#include "ar_fixture.h"
#include "platform/ar/ar_face_manager.h"
#include "platform/ar/register_module.h"
#include "platform/io/engine_with.h"
#include "platform/io/json_reader.h"

#include <regex>

namespace hw::ar::testing {
namespace {

// Runs the availability check as a routine, as an application's start-up does.
class Checker : public Behaviour {
public:
    // Must be set before start() runs, since run() uses it unchecked; the test does so between
    // addComponent() and the first step.
    Ref<ARSession> session;
    std::vector<std::string> states;
    bool done = false;
    void start() override { startRoutine(run()); }
    // Records the state on both sides of the wait, so a supported device yields {"None", "Ready"}.
    // The coroutine resumes during later engine steps, and `done` tells the test when to stop
    // stepping.
    Routine run() {
        states.emplace_back(toString(session->state()));
        co_await session->checkAvailability();
        states.emplace_back(toString(session->state()));
        done = true;
    }
};

struct AvailabilityCase {
    std::string name;
    std::string device;  // JSON of "device"
    std::vector<std::string> states;
};

class AvailabilityTest : public ::testing::TestWithParam<AvailabilityCase> {};

TEST_P(AvailabilityTest, CheckEndsInTheDevicesState) {
    io::EngineWith<ar::registerModule> engine;
    engine.log().setConsole(false);
    installSimulatedTracker(engine, Environment::parse(io::JsonReader::parse(
                                        "{\"device\":" + GetParam().device + "}", "env.json")));
    // Kept disabled so that the Checker alone starts the check; enabling a session would start one
    // too and carry on into tracking.
    ARSession& session = addDisabledSession(engine);
    auto& checker = engine.createObject("Checker").addComponent<Checker>();
    checker.session = Ref<ARSession>(session);
    engine.step(0.016f);
    EXPECT_EQ(session.state(), ARSessionState::CheckingAvailability);
    // Bounded, so a check that never ends fails the test instead of hanging it.
    for (int i = 0; i < 20 && !checker.done; ++i) engine.step(0.016f);
    EXPECT_TRUE(checker.done);
    EXPECT_EQ(checker.states, GetParam().states);
}

// NeedsInstall is an end state here because the session is disabled and nothing starts the
// install; an enabled session goes on to Installing, as a later test shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, AvailabilityTest,
    ::testing::Values(
        AvailabilityCase{"Supported", R"({"availabilityCheckFrames":3})", {"None", "Ready"}},
        AvailabilityCase{"Unsupported",
                         R"({"supportsAR":false,"availabilityCheckFrames":3})",
                         {"None", "Unsupported"}},
        AvailabilityCase{"NeedsInstall", R"({"needsInstall":true})", {"None", "NeedsInstall"}}),
    [](const auto& info) { return info.param.name; });

class SessionTest : public ARFixture {};

TEST_F(SessionTest, EnablingRunsCheckThenInitialisesThenTracks) {
    std::vector<ARSessionState> seen;
    // Leaves None at once, before any step, which is why the first sample is already
    // CheckingAvailability.
    session->setEnabled(true);
    for (int i = 0; i < 10; ++i) {
        // Samples once per step and stores a state only when it differs from the last one, so ten
        // samples collapse to three. A state that came and went within one step would not show.
        if (seen.empty() || seen.back() != session->state()) seen.push_back(session->state());
        step();
    }
    EXPECT_EQ(seen, (std::vector<ARSessionState>{ARSessionState::CheckingAvailability,
                                                 ARSessionState::SessionInitializing,
                                                 ARSessionState::SessionTracking}));
    EXPECT_EQ(session->trackingState(), TrackingState::Tracking);
}

TEST_F(SessionTest, AnInstallRunsWhenTheDeviceNeedsOne) {
    io::EngineWith<ar::registerModule> e;
    e.log().setConsole(false);
    installSimulatedTracker(e, Environment::parse(io::JsonReader::parse(
                                   R"({"device":{"needsInstall":true,"installFrames":3}})", "e")));
    // The component starts enabled on an active object, so no setEnabled() call is needed to begin
    // the check.
    auto& s = e.createObject("Session").addComponent<ARSession>();
    std::vector<ARSessionState> seen;
    for (int i = 0; i < 12; ++i) {
        if (seen.empty() || seen.back() != s.state()) seen.push_back(s.state());
        e.step(0.016f);
    }
    // NeedsInstall is absent because an enabled session moves from the check to the install
    // without resting there at the end of a step.
    EXPECT_EQ(seen, (std::vector<ARSessionState>{
                        ARSessionState::CheckingAvailability, ARSessionState::Installing,
                        ARSessionState::SessionInitializing, ARSessionState::SessionTracking}));
}

TEST_F(SessionTest, PauseResumeAndResetKeepOrRenewTheIdentifier) {
    EXPECT_EQ(session->sessionId(), "00000000-0000-0000-0000-000000000000");
    startTracking();
    const std::string id = session->sessionId();
    // The form of a random (version 4) UUID in lower case: the third group starts with 4, and the
    // fourth with 8, 9, a or b, which hold the variant bits.
    EXPECT_TRUE(std::regex_match(
        id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;

    session->setEnabled(false);
    EXPECT_EQ(session->state(), ARSessionState::Ready);
    EXPECT_EQ(session->trackingState(), TrackingState::None);
    // Resuming waits for SessionTracking all over again but must keep the identifier.
    startTracking();
    EXPECT_EQ(session->sessionId(), id);

    // The new identifier and the fall back to SessionInitializing show right after the call, with
    // no step between. The session stays enabled, so stepping alone brings tracking back.
    session->reset();
    EXPECT_NE(session->sessionId(), id);
    EXPECT_EQ(session->state(), ARSessionState::SessionInitializing);
    EXPECT_TRUE(stepUntil([&] { return session->state() == ARSessionState::SessionTracking; }));
}

TEST_F(SessionTest, CameraFramesArriveOncePerTrackedFrameAndFollowTrackingChanges) {
    int frames = 0;
    const Connection connection =
        cameraManager->frameReceived.subscribe([&](const ARCameraFrameEventArgs&) { ++frames; });
    // The session is still disabled, so stepping delivers nothing.
    step(3);
    EXPECT_EQ(frames, 0);
    startTracking();
    // Drops whatever arrived while tracking was starting, so that the next 10 steps are counted
    // alone.
    frames = 0;
    step(10);
    EXPECT_EQ(frames, 10);

    // The environment limits tracking from 5 s to 6 s of session time.
    stepUntil([&] { return tracker->sessionTime() > 5.05; });
    EXPECT_EQ(session->trackingState(), TrackingState::Limited);
    // Limited tracking does not change the session's state: the two are reported separately, and
    // code that needs good poses has to look at trackingState() as well.
    EXPECT_EQ(session->state(), ARSessionState::SessionTracking);
    stepUntil([&] { return tracker->sessionTime() > 6.05; });
    EXPECT_EQ(session->trackingState(), TrackingState::Tracking);

    cameraManager->setEnabled(false);
    frames = 0;
    step(3);
    EXPECT_EQ(frames, 0);
}

TEST_F(SessionTest, FacingDirectionFollowsTheRequestAtTheNextTrackedFrame) {
    startTracking();
    EXPECT_EQ(cameraManager->currentFacingDirection(), CameraFacingDirection::World);
    cameraManager->setRequestedFacingDirection(CameraFacingDirection::User);
    EXPECT_EQ(cameraManager->currentFacingDirection(), CameraFacingDirection::World);
    step();
    EXPECT_EQ(cameraManager->currentFacingDirection(), CameraFacingDirection::User);
    // None never shows as the current direction here; requesting it brings back World.
    cameraManager->setRequestedFacingDirection(CameraFacingDirection::None);
    step();
    EXPECT_EQ(cameraManager->currentFacingDirection(), CameraFacingDirection::World);
}

TEST_F(SessionTest, FaceSubsystemDescriptorTellsEyeTrackingSupport) {
    auto& faces = engine.createObject("Faces").addComponent<ARFaceManager>();
    ASSERT_NE(faces.subsystem(), nullptr);
    EXPECT_TRUE(faces.subsystem()->descriptor().supportsEyeTracking);

    io::EngineWith<ar::registerModule> plain;
    plain.log().setConsole(false);
    // A default environment offers no face tracking, so the manager's subsystem is null, and
    // callers have to test for that before asking for the descriptor.
    installSimulatedTracker(plain, Environment{});
    EXPECT_EQ(plain.createObject("Faces").addComponent<ARFaceManager>().subsystem(), nullptr);
}

TEST(SessionNames, StateNamesAreTheEightTheLabelsShow) {
    std::vector<std::string> names;
    // Casts the numbers from 0 up to SessionTracking, so the enumerators must be contiguous and
    // that one the last; a state added after it would go untested here.
    for (int s = 0; s <= static_cast<int>(ARSessionState::SessionTracking); ++s) {
        names.emplace_back(toString(static_cast<ARSessionState>(s)));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"None", "Unsupported", "CheckingAvailability",
                                               "NeedsInstall", "Installing", "Ready",
                                               "SessionInitializing", "SessionTracking"}));
    EXPECT_EQ(toString(TrackingState::Limited), "Limited");
}

}  // namespace
}  // namespace hw::ar::testing
