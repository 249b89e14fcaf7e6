// Session reloader: reload without a session or a template, the button listeners after any
// number of reloads (one per button, bound to the current session), a double request, and
// the camera flip that keeps working after reloads.
#include "placement/session_reloader.h"
#include "placement/toggle_camera_facing_direction.h"

#include "placement/session_utilities_fixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hw::placement::test {
namespace {

// Runs a call once in its next update, as a control does within a frame.
class Caller : public Behaviour {
public:
    std::function<void()> call;
    void update() override {
        if (call) std::exchange(call, nullptr)();
    }
};

class SessionReloaderTest : public SessionUtilitiesTest {
protected:
    SessionReloaderTest() {
        SceneObject& source = engine.createObjectIn(engine.templates(), "Session Template");
        sessionTemplate = &source.addComponent<ar::ARSession>();
        reloader = &engine.createObject("Reloader").addComponent<SessionReloader>();
        reloader->session = Ref<ar::ARSession>(session);
        reloader->sessionTemplate = Ref<ar::ARSession>(sessionTemplate);
        reloader->pauseButton = Ref<ui::Button>(&pause);
        reloader->resumeButton = Ref<ui::Button>(&resume);
        reloader->resetButton = Ref<ui::Button>(&reset);
        track();
    }
    void expectOneListenerEach() {
        EXPECT_EQ(pause.onClick.size(), 1u);
        EXPECT_EQ(resume.onClick.size(), 1u);
        EXPECT_EQ(reset.onClick.size(), 1u);
    }
    // Asks for a reload within the next frame, as the reload button does.
    void reloadInAFrame() {
        caller.call = [this] { reloader->ReloadSession(); };
        frames();
    }
    std::size_t liveSessions() const { return engine.findObjectsOfType<ar::ARSession>().size(); }

    ar::ARSession* sessionTemplate = nullptr;
    SessionReloader* reloader = nullptr;
    ui::Button& pause = makeButton("Pause");
    ui::Button& resume = makeButton("Resume");
    ui::Button& reset = makeButton("Reset");
    Caller& caller = engine.createObject("Caller").addComponent<Caller>();
};

TEST_F(SessionReloaderTest, ButtonsWorkBeforeAnyReload) {
    expectOneListenerEach();
    click(pause);
    EXPECT_FALSE(session->enabled());
    EXPECT_EQ(tracker->state(), ar::ARSessionState::Ready);
    click(resume);
    EXPECT_TRUE(session->enabled());
    const std::string before = tracker->sessionId();
    click(reset);
    EXPECT_NE(tracker->sessionId(), before);
}

TEST_F(SessionReloaderTest, EveryReloadLeavesOneListenerPerButtonOnTheCurrentSession) {
    std::vector<std::string> ids{tracker->sessionId()};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE("reload " + std::to_string(k));
        const Ref<ar::ARSession> old = reloader->session;
        reloadInAFrame();
        frames();
        EXPECT_FALSE(old);  // the earlier session is gone, a copy of the template took over
        // ... and it is a new session: a new identifier, none of the old planes.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), tracker->sessionId()), 0);
        EXPECT_TRUE(tracker->planes().empty());
        ids.push_back(tracker->sessionId());
        ASSERT_TRUE(reloader->session);
        EXPECT_EQ(liveSessions(), 1u);
        expectOneListenerEach();
    }
    ar::ARSession& current = *reloader->session;
    track();
    click(pause);
    EXPECT_FALSE(current.enabled());
    click(resume);
    EXPECT_TRUE(current.enabled());
    // Reset reaches the current session (one new identifier, from one listener).
    const std::string before = tracker->sessionId();
    click(reset);
    EXPECT_NE(tracker->sessionId(), before);
    EXPECT_EQ(engine.log().countContaining("DeadObjectError"), 0u);
}

TEST_F(SessionReloaderTest, WithoutTemplateTheSessionGoesAndNoneComes) {
    reloader->sessionTemplate = nullptr;
    reloader->ReloadSession();
    frames(2);
    EXPECT_FALSE(reloader->session);
    EXPECT_EQ(liveSessions(), 0u);
    expectOneListenerEach();
    click(pause);
    click(resume);
    click(reset);
    EXPECT_EQ(liveSessions(), 0u);
    reloader->ReloadSession();  // nothing left to reload
    frames(2);
    EXPECT_EQ(liveSessions(), 0u);
}

TEST_F(SessionReloaderTest, WithoutSessionReloadDoesNothing) {
    reloader->session = nullptr;
    reloader->ReloadSession();
    frames(2);
    EXPECT_EQ(liveSessions(), 1u);
    EXPECT_TRUE(session->enabled());
}

TEST_F(SessionReloaderTest, TwoRequestsInOneFrameMakeOneSession) {
    reloader->ReloadSession();
    reloader->ReloadSession();
    frames(2);
    EXPECT_EQ(liveSessions(), 1u);
    expectOneListenerEach();
    reloader->ReloadSession();  // the next reload works again
    frames(2);
    EXPECT_EQ(liveSessions(), 1u);
}

// The flip was given the first session; a reload destroys it, and the flip must not go dead.
TEST_F(SessionReloaderTest, TheCameraFlipFollowsTheReloadedSession) {
    auto& toggle = camera->gameObject().addComponent<ToggleCameraFacingDirection>();
    toggle.setCameraManager(Ref<ar::ARCameraManager>(cameraManager));
    toggle.setSession(Ref<ar::ARSession>(session));
    // Whether one tap changes the requested direction.
    auto tapFlips = [&] {
        const ar::CameraFacingDirection before = cameraManager->requestedFacingDirection();
        touch(TouchPhase::Began);
        touch(TouchPhase::Ended);
        return cameraManager->requestedFacingDirection() != before;
    };
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE("reload " + std::to_string(k));
        reloadInAFrame();
        frames();
        EXPECT_TRUE(tapFlips());
        EXPECT_EQ(toggle.session(), reloader->session);
    }

    // A reload without a template leaves no session: taps flip nothing, and nothing breaks.
    reloader->sessionTemplate = nullptr;
    reloadInAFrame();
    frames();
    EXPECT_FALSE(tapFlips());
    EXPECT_EQ(engine.log().countContaining("DeadObjectError"), 0u);
}

}  // namespace
}  // namespace hw::placement::test
