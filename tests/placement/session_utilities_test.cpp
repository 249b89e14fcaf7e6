// The small AR session utilities: projectiles and camera flips on the tap that begins a touch,
// the tracking-state label, the eye-tracking message, the collaborative-session notice in the
// message log, the object kept in front of the camera, and the rotator.
#include "placement/collaborative_session.h"
#include "placement/display_tracking_state.h"
#include "placement/eye_tracking_ui.h"
#include "placement/message_log.h"
#include "placement/message_log_display.h"
#include "placement/platform_selector.h"
#include "placement/projectile_launcher.h"
#include "placement/rotator.h"
#include "placement/session_utilities_fixture.h"
#include "placement/toggle_camera_facing_direction.h"
#include "placement/tracking_guidance.h"

#include "placement/register_module.h"
#include "platform/ar/ar_face_manager.h"
#include "platform/engine/transform.h"
#include "platform/io/engine_with.h"
#include "platform/io/field_context.h"
#include "platform/io/scene_file.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/text/text_block.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_service.h"

#include <optional>
#include <regex>

namespace hw::placement::test {
namespace {

// --- ProjectileLauncher ---

class ProjectileLauncherTest : public SessionUtilitiesTest {
protected:
    // Camera and launcher share an object, and the template sits under engine.templates(), outside
    // the live scene. The closing frame lets the new components start before a test sends its
    // first touch.
    ProjectileLauncherTest() {
        physics::PhysicsWorld::setUp(engine);
        SceneObject& ball = engine.createObjectIn(engine.templates(), "Ball");
        // Gravity would bend the shot before the test reads its velocity: at 9.8 m/s² a 1/30 s
        // step adds about 0.33 m/s downwards, far more than the 1e-3 tolerance below.
        ball.addComponent<physics::Rigidbody>().setUseGravity(false);
        launcher = &camera->gameObject().addComponent<ProjectileLauncher>();
        launcher->setProjectileTemplate(
            Ref<physics::Rigidbody>(ball.getComponent<physics::Rigidbody>()));
        launcher->setInitialSpeed(4);
        // The yaw of 90 degrees turns the camera's forward from +z to +x, so a launch along a
        // fixed world axis such as +z would fail the direction checks.
        camera->transform().setPositionAndRotation(Vec3(0, 1, 0), math::euler(0, 90, 0));
        frames();
    }
    // Counts launched copies only: the tests rely on this search leaving out the Ball under
    // engine.templates(), since they expect an empty result before a launch and 1 after the first.
    std::vector<physics::Rigidbody*> balls() const {
        return engine.findObjectsOfType<physics::Rigidbody>();
    }
    ProjectileLauncher* launcher = nullptr;
};

TEST_F(ProjectileLauncherTest, OnlyTheFrameATouchBeginsLaunches) {
    touch(TouchPhase::Began);  // the screen centre: straight ahead
    // Fatal on a mismatch, because the next line indexes the first ball.
    ASSERT_EQ(balls().size(), 1u);
    physics::Rigidbody& ball = *balls()[0];
    // The camera is turned by 90 degrees but the copy is not: the launch direction goes into the
    // velocity, and the ball's rotation stays identity.
    EXPECT_TRUE(math::approxEqual(ball.transform().rotation(), math::identity()));
    const Ray ray = camera->screenPointToRay(Vec3(400, 300, 0));
    // The length of the difference checks speed and direction at once; 4 is the initial speed set
    // in the fixture. The next check compares with the camera's forward, so it does not depend on
    // screenPointToRay being right.
    EXPECT_NEAR(glm::length(ball.velocity() - ray.direction * 4.0f), 0, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(ball.velocity()), camera->transform().forward()), 1, 1e-4f);

    // Each touch() queues one phase and steps one frame, so these three frames carry a finger that
    // is down or lifting but not beginning. The count must stay at 1.
    touch(TouchPhase::Moved, Vec2(410, 300));
    touch(TouchPhase::Stationary, Vec2(410, 300));
    touch(TouchPhase::Ended, Vec2(410, 300));
    EXPECT_EQ(balls().size(), 1u);
    // A new touch away from the centre launches again. The first ball still exists, so the count
    // becomes 2.
    touch(TouchPhase::Began, Vec2(100, 500));
    EXPECT_EQ(balls().size(), 2u);
}

TEST_F(ProjectileLauncherTest, WithoutTemplateOrCameraNothingIsLaunched) {
    // Clears the template on the fixture's launcher and leaves it cleared. In the second half of
    // the test that launcher still sees the touch but has nothing to copy, so a ball there could
    // come only from the lone launcher.
    launcher->setProjectileTemplate(nullptr);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_TRUE(balls().empty());

    SceneObject& bare = engine.createObject("Bare");
    auto& lone = bare.addComponent<ProjectileLauncher>();
    // Takes the first root among the templates, which has to be the fixture's Ball. With a valid
    // template here, the missing camera is the one thing that stops this launcher.
    lone.setProjectileTemplate(
        Ref<physics::Rigidbody>(engine.templates().roots()[0]->getComponent<physics::Rigidbody>()));
    frames();
    // The complaint is expected after one plain frame, before a touch asks for a launch.
    EXPECT_EQ(engine.log().countContaining("ProjectileLauncher on 'Bare': no Camera on its object"),
              1u);
    touch(TouchPhase::Began);
    EXPECT_TRUE(balls().empty());
}

// Builds its own engine because loading a scene file needs neither the tracker nor the camera rig.
// The error has to name the scene file, the field and the missing component type, so that whoever
// edits the scene can find the entry.
TEST(ProjectileTemplateFile, WithoutRigidBodyIsRefusedNamingThePath) {
    io::EngineWith<placement::registerModule> engine;
    engine.log().setConsole(false);
    const char* scene = R"({"objects": [{"name": "Launcher", "components": [
        {"type": "ProjectileLauncher", "m_ProjectileTemplate": {"template": "templates/preview.json"}}]}]})";
    try {
        io::loadScene(engine, io::JsonReader::parse(scene, "launcher.json"));
        // FAIL records the failure and returns from the test; it is not caught below. The checks
        // in the handler therefore run only when loadScene throws a FileError.
        FAIL() << "a template without a rigid body was accepted";
    } catch (const io::FileError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("launcher.json"), std::string::npos) << what;
        EXPECT_NE(what.find("m_ProjectileTemplate"), std::string::npos) << what;
        EXPECT_NE(what.find("Rigidbody"), std::string::npos) << what;
    }
    // The refused load must not leave a half-built launcher behind in the engine.
    EXPECT_EQ(engine.findObjectsOfType<ProjectileLauncher>().size(), 0u);
}

// --- ToggleCameraFacingDirection ---

struct FlipCase {
    // Becomes the last part of the generated test name, so it must be unique within the suite and
    // hold only letters, digits and underscores.
    const char* name;
    ar::CameraFacingDirection before;
    ar::CameraFacingDirection after;
};

class FlipTest : public SessionUtilitiesTest, public ::testing::WithParamInterface<FlipCase> {
protected:
    FlipTest() {
        toggle = &camera->gameObject().addComponent<ToggleCameraFacingDirection>();
        toggle->setCameraManager(Ref<ar::ARCameraManager>(cameraManager));
        toggle->setSession(Ref<ar::ARSession>(session));
    }
    ToggleCameraFacingDirection* toggle = nullptr;
};

// The check after Ended catches a second flip during the hold: starting from User, one flip gives
// World and another would bring back User.
TEST_P(FlipTest, EachTapFlipsOnceAndHeldTouchesDoNot) {
    cameraManager->setRequestedFacingDirection(GetParam().before);
    touch(TouchPhase::Began);
    EXPECT_EQ(cameraManager->requestedFacingDirection(), GetParam().after);
    touch(TouchPhase::Moved, Vec2(420, 310));
    touch(TouchPhase::Stationary, Vec2(420, 310));
    touch(TouchPhase::Ended, Vec2(420, 310));
    EXPECT_EQ(cameraManager->requestedFacingDirection(), GetParam().after);
}

// The None case pins down the choice for a camera with no requested direction: the first tap asks
// for User, just as it does from World.
INSTANTIATE_TEST_SUITE_P(Directions, FlipTest,
                         ::testing::Values(FlipCase{"userToWorld", ar::CameraFacingDirection::User,
                                                    ar::CameraFacingDirection::World},
                                           FlipCase{"worldToUser", ar::CameraFacingDirection::World,
                                                    ar::CameraFacingDirection::User},
                                           FlipCase{"noneToUser", ar::CameraFacingDirection::None,
                                                    ar::CameraFacingDirection::User}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing here sets a direction, so World is the manager's initial request. A flip would have
// turned it into User.
TEST_F(FlipTest, WithoutSessionTapsFlipNothing) {
    toggle->setSession(nullptr);
    touch(TouchPhase::Began);
    EXPECT_EQ(cameraManager->requestedFacingDirection(), ar::CameraFacingDirection::World);
}

// --- DisplayTrackingState ---

class TrackingLabelTest : public SessionUtilitiesTest {
protected:
    TrackingLabelTest() {
        SceneObject& labelObject = engine.createObject("Label");
        label = &labelObject.addComponent<ui::Text>();
        // The display goes on the session's own object and is given only the label. It has to find
        // the session itself, which the m_Session check below confirms.
        display = &session->gameObject().addComponent<DisplayTrackingState>();
        display->setText(Ref<ui::Text>(label));
    }
    ui::Text* label = nullptr;
    DisplayTrackingState* display = nullptr;
};

TEST_F(TrackingLabelTest, ShowsThreeLinesRewrittenEveryFrame) {
    // track() returns as soon as the tracker reports SessionTracking. The extra frame gives the
    // label a rewrite after that change, whatever the update order within the frame was.
    track();
    frames();
    EXPECT_EQ(display->m_Session.get(), session);
    const std::string id = tracker->sessionId();
    // The identifier has the usual UUID layout of 8-4-4-4-12 lower-case hex digits. The label
    // check below takes the same id as its expected text, so its form is checked separately here.
    EXPECT_TRUE(std::regex_match(
        id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << id;
    EXPECT_EQ(label->text, "Session ID = " + id +
                               "\nSession state = SessionTracking\nTracking state = Tracking");

    // Overwriting the text proves that the next frame writes it again. Disabling the session keeps
    // the identifier but drops the state to Ready and tracking to None, with no reason line.
    label->text = "stale";
    session->setEnabled(false);
    frames();
    EXPECT_EQ(label->text, "Session ID = " + id + "\nSession state = Ready\nTracking state = None");
}

// Tracking limited for a reason from the start, as an environment file scripts it.
ar::Environment troubled(ar::TrackingStateReason reason) {
    ar::Environment env = deviceEnvironment();
    env.tracking.push_back({0, ar::TrackingState::Limited, reason});
    return env;
}

// The base constructor installs the tracker with its environment, so the scripted tracking has to
// be passed up as an argument; the body of this constructor would be too late.
class LimitedTrackingLabelTest : public SessionUtilitiesTest {
protected:
    LimitedTrackingLabelTest()
        : SessionUtilitiesTest(troubled(ar::TrackingStateReason::InsufficientLight)) {}
};

// Limited tracking still counts as SessionTracking, so track() succeeds. The fourth line appears
// because there is a reason to give; the normal case above ends after three.
TEST_F(LimitedTrackingLabelTest, SaysWhyTrackingIsLimited) {
    ui::Text& label = engine.createObject("Label").addComponent<ui::Text>();
    session->gameObject().addComponent<DisplayTrackingState>().setText(Ref<ui::Text>(&label));
    track();
    frames();
    EXPECT_EQ(label.text, "Session ID = " + tracker->sessionId() +
                              "\nSession state = SessionTracking\nTracking state = Limited"
                              "\nTracking reason = InsufficientLight");
}

// --- TrackingGuidance ---

struct GuidanceCase {
    std::string name;
    std::optional<ar::TrackingStateReason> limitedFor;  // none: tracking normally
    std::string prompt;                                 // empty: no prompt
};

class GuidanceTest : public SessionUtilitiesTest,
                     public ::testing::WithParamInterface<GuidanceCase> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can already
    // choose the environment for the base class.
    GuidanceTest()
        : SessionUtilitiesTest(GetParam().limitedFor ? troubled(*GetParam().limitedFor)
                                                     : deviceEnvironment()) {}
};

TEST_P(GuidanceTest, ThePromptSaysWhatToDo) {
    SceneObject& prompt = engine.createObject("Prompt");
    ui::Text& message =
        engine.createObject("Message", &prompt.transform()).addComponent<ui::Text>();
    auto& guidance = engine.createObject("Guidance").addComponent<TrackingGuidance>();
    guidance.prompt = Ref<SceneObject>(&prompt);
    guidance.message = Ref<ui::Text>(&message);
    // One frame is too few to start tracking: the device spends one on the availability check and
    // one on initializing. The prompt must be hidden meanwhile, even for a case that shows it
    // later.
    frames();
    EXPECT_FALSE(prompt.activeSelf());  // nothing to say before the session tracks
    track();
    frames();
    // An empty expected prompt means that the whole prompt object is inactive. The message text is
    // left unchecked then, since nobody sees it.
    EXPECT_EQ(prompt.activeSelf(), !GetParam().prompt.empty());
    if (!GetParam().prompt.empty()) {
        EXPECT_EQ(message.text, GetParam().prompt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, GuidanceTest,
    ::testing::Values(GuidanceCase{"Tracking", std::nullopt, ""},
                      GuidanceCase{"TooFast", ar::TrackingStateReason::ExcessiveMotion,
                                   "Move your phone more slowly"},
                      GuidanceCase{"TooFewFeatures", ar::TrackingStateReason::InsufficientFeatures,
                                   "Point at a surface with more detail"},
                      GuidanceCase{"TooDark", ar::TrackingStateReason::InsufficientLight,
                                   "Turn on more light: the room is too dark"},
                      // The windows' keeper, which asked for it, has its own prompt.
                      GuidanceCase{"Relocalizing", ar::TrackingStateReason::Relocalizing, ""}),
    [](const auto& info) { return info.param.name; });

// Covers two half-configured displays: one has a label but no session on its object, the other has
// a session but loses its label before the first frame, so that label stays empty.
TEST_F(TrackingLabelTest, LeavesTheLabelAloneWithoutSessionOrLabel) {
    SceneObject& other = engine.createObject("No Session");
    auto& lone = other.addComponent<DisplayTrackingState>();
    ui::Text& otherLabel = engine.createObject("Other Label").addComponent<ui::Text>();
    otherLabel.text = "unchanged";
    lone.setText(Ref<ui::Text>(&otherLabel));
    display->setText(nullptr);
    frames(3);
    EXPECT_EQ(otherLabel.text, "unchanged");
    EXPECT_EQ(label->text, "");
}

// --- EyeTrackingUI ---

struct EyeCase {
    const char* name;
    bool faceTracking;
    bool eyeTracking;
    // Whether the scene holds an ARFaceManager, as distinct from what the device itself can do.
    bool faceManager;
    const char* message;
};

class EyeTrackingTest : public SessionUtilitiesTest, public ::testing::WithParamInterface<EyeCase> {
protected:
    EyeTrackingTest()
        : SessionUtilitiesTest(deviceEnvironment(GetParam().faceTracking, GetParam().eyeTracking)) {
    }
};

TEST_P(EyeTrackingTest, TellsWhetherTheDeviceTracksEyes) {
    // The face manager sits elsewhere in the scene: the label finds it.
    if (GetParam().faceManager) rig->addComponent<ar::ARFaceManager>();
    SceneObject& labelObject = engine.createObject("Eye Label");
    // Kept inactive until both components are in place, so that EyeTrackingUI starts with its
    // label present. No frame is stepped after activation: the message must be there at once.
    labelObject.setActive(false);
    auto& label = labelObject.addComponent<ui::Text>();
    labelObject.addComponent<EyeTrackingUI>();
    labelObject.setActive(true);
    EXPECT_EQ(label.text, GetParam().message);
}

// Support needs all three flags. In the last case the device could track eyes, but without a face
// manager in the scene the answer is still "not supported".
INSTANTIATE_TEST_SUITE_P(
    Devices, EyeTrackingTest,
    ::testing::Values(EyeCase{"eyes", true, true, true, EyeTrackingUI::kSupported},
                      EyeCase{"faceOnly", true, false, true, EyeTrackingUI::kNotSupported},
                      EyeCase{"noFaceTracking", false, false, true, EyeTrackingUI::kNotSupported},
                      EyeCase{"noFaceManager", true, true, false, EyeTrackingUI::kNotSupported}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionUtilitiesTest, EyeTrackingWithoutLabelSaysSoInTheLog) {
    // The object is active, so the component starts as it is added and the log entry is there
    // without a frame. The message it could not show is quoted in the entry.
    engine.createObject("Bare").addComponent<EyeTrackingUI>();
    EXPECT_EQ(engine.log().countContaining(
                  "EyeTrackingUI on 'Bare': no Text on its object for \"This device does not "
                  "support eye tracking.\""),
              1u);
}

// --- CollaborativeSession and the message log ---

TEST_F(SessionUtilitiesTest, CollaborativeSessionSwitchesOffAndTellsTheLog) {
    SceneObject& logObject = engine.createObject("Log");
    auto& shown = logObject.addComponent<ui::Text>();
    shown.rectTransform().sizeDelta = {2000, 100};  // room for two unwrapped lines
    logObject.addComponent<MessageLogDisplay>().maxLines = 2;
    // Takes index 0 of the log, which puts the notice from CollaborativeSession at index 1.
    MessageLog::of(engine).append("first");

    auto& collaboration = engine.createObject("Collab").addComponent<CollaborativeSession>();
    EXPECT_FALSE(collaboration.enabled());
    // A copy, so lines[1] still holds the notice after "third" is appended below.
    const std::vector<std::string> lines = MessageLog::of(engine).lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[1],
        "Collaborative sessions are an ARKit 3 feature; This platform does not support them.");
    frames();
    EXPECT_EQ(shown.text, "first\n" + lines[1]);
    MessageLog::of(engine).append("third");
    frames();
    EXPECT_EQ(shown.text, lines[1] + "\nthird");  // the newest two

    // A display without a label says so once and shows nothing.
    engine.createObject("Bare Log").addComponent<MessageLogDisplay>();
    // Two frames with one log entry show that the complaint is not repeated per frame.
    frames(2);
    EXPECT_EQ(engine.log().countContaining(
                  "MessageLogDisplay on 'Bare Log': no Text on its object; messages are not shown"),
              1u);
}

// A message that wraps takes more than one of the panel's lines: the panel shows the newest
// messages that fit its lines and its rect, and nothing is drawn past its edge.
TEST_F(SessionUtilitiesTest, MessageLogPanelHoldsTheLinesItSays) {
    SceneObject& logObject = engine.createObject("Log");
    auto& shown = logObject.addComponent<ui::Text>();
    shown.fontSize = 18;
    shown.rectTransform().sizeDelta = {300, 120};
    logObject.addComponent<MessageLogDisplay>().maxLines = 4;
    const std::string wraps = "a message long enough to wrap onto a second line";
    for (const std::string& m : {std::string("one"), wraps, std::string("three")}) {
        MessageLog::of(engine).append(m);
    }
    frames();
    EXPECT_EQ(shown.text, "one\n" + wraps + "\nthree");  // four drawn lines
    MessageLog::of(engine).append("four");
    frames();
    // With "four" the messages need 1 + 2 + 1 + 1 = 5 drawn lines, one over maxLines. Dropping the
    // oldest, "one", leaves 2 + 1 + 1 = 4.
    EXPECT_EQ(shown.text, wraps + "\nthree\nfour");
    text::TextSystem* system = ui::UiService::of(engine).text();
    ASSERT_NE(system, nullptr);
    // Lays out the label as it would be drawn, so the line count and glyph positions come from the
    // real wrapping and not from the number of newlines: the text has two, the block four lines.
    const text::TextBlock& block = shown.block(*system);
    EXPECT_EQ(block.lines.size(), 4u);
    const ui::Rect rect = shown.rectTransform().rect();
    // The half unit of slack allows for glyph quads that reach slightly over the rect's edge.
    for (const text::GlyphQuad& q : block.quads) EXPECT_GE(q.min.y, rect.y - 0.5f);

    // Shorter than one message: the newest shows alone.
    shown.rectTransform().sizeDelta = {300, 20};
    // This message needs two lines, more than a rect 20 high holds at font size 18. The panel
    // still shows it whole instead of going blank.
    MessageLog::of(engine).append(wraps);
    frames();
    EXPECT_EQ(shown.text, wraps);
}

// --- PlatformSelector ---

TEST_F(SessionUtilitiesTest, PlatformSelectorKeepsTheObjectOneMetreInFront) {
    auto& faces = rig->addComponent<ar::ARFaceManager>();
    SceneObject& cube = engine.createObject("Cube");
    cube.setActive(false);
    // A roll that the camera never has, so the later checks can tell that the selector moves the
    // cube without turning it.
    cube.transform().setRotation(math::euler(0, 0, 45));
    // Holds back the selector's start until its object is set. Activating the rig then enables it,
    // which switches off the face manager on the same object and activates the cube.
    rig->setActive(false);
    auto& selector = rig->addComponent<PlatformSelector>();
    selector.setWorldSpaceObject(Ref<SceneObject>(&cube));
    rig->setActive(true);
    EXPECT_FALSE(faces.enabled());
    EXPECT_TRUE(cube.activeSelf());

    // A behaviour that moves the camera in its update: the object follows in the same frame.
    camera->transform().setPositionAndRotation(Vec3(1, 1.5f, 0), math::euler(0, 90, 0));
    frames();
    // The camera at (1, 1.5, 0) with a yaw of 90 degrees looks along +x, so one metre ahead is (2,
    // 1.5, 0).
    EXPECT_TRUE(math::approxEqual(cube.transform().position(), Vec3(2, 1.5f, 0)));
    EXPECT_TRUE(math::approxEqual(cube.transform().rotation(), math::euler(0, 0, 45)));

    // Once disabled, the selector must leave the cube where it was although the camera moves to
    // the origin, and must take its handler off onBeforeRender. A handler left there would still
    // be called each frame.
    selector.setEnabled(false);
    camera->transform().setPosition(Vec3(0));
    frames();
    EXPECT_TRUE(math::approxEqual(cube.transform().position(), Vec3(2, 1.5f, 0)));
    EXPECT_EQ(engine.application().onBeforeRender.size(), 0u);
}

// --- Rotator ---

TEST_F(SessionUtilitiesTest, RotatorTurnsTenDegreesPerSecondAboutEveryAxis) {
    auto& rotator = engine.createObject("Spinner").addComponent<Rotator>();
    // 30 frames of 1/30 s make one second, hence 10 degrees. The tolerance absorbs the rounding of
    // 30 float additions, and the same angle is used for x, y and z.
    frames(30);
    EXPECT_NEAR(rotator.m_Angle, 10, 1e-3f);
    EXPECT_TRUE(math::approxEqual(rotator.transform().rotation(), math::euler(10, 10, 10)));
}

}  // namespace
}  // namespace hw::placement::test
