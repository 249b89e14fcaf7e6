// The gaze slider, the radial button, the demo behaviours and MouseLook.ClampAngle.

#include "gaze/demo_interactive_autowalk.h"
#include "gaze/demo_move_rigidbody.h"
#include "gaze/demo_play_animation.h"
#include "gaze/mouse_look.h"
#include "gaze/nvr_button_radial_cutout.h"
#include "gaze/nvr_gaze_slider.h"
#include "gaze/nvr_interactive_object.h"
#include "gaze_fixture.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/slider.h"

namespace hw::gaze::test {
namespace {

// Drives the gaze widgets and demo behaviours frame by frame and checks what they leave in fields,
// materials, bodies and the engine log. The slider tests call PointerEnter and PointerExit
// directly, while the autowalk test goes through the camera direction, the gaze module and key
// input. Time moves in steps of kDt (0.02 s), so durations become frame counts. A new component
// gets one step() for its start-up before a test drives it.
class GazeSlider : public GazeTest {
protected:
    // The slider is in place before the gaze component starts, and the step completes start-up
    // before a test sends pointer calls.
    GazeSlider() {
        SceneObject& o = engine.createObject("Slider");
        slider = &o.addComponent<ui::Slider>();
        gaze = &o.addComponent<NvrGazeSlider>();
        step();
    }
    // Counts over the engine's whole log, so lines from earlier fills and from other sliders add
    // up.
    std::size_t filledLines() { return engine.log().count(NvrGazeSlider::kFilledMessage); }
    // Steps frames for about `seconds`.
    void over(float seconds) { step(static_cast<int>(std::lround(seconds / kDt))); }

    ui::Slider* slider = nullptr;
    NvrGazeSlider* gaze = nullptr;
};

// A fill takes 2 s: 99 frames leave the bar short and the next one fills it. The message waits one
// more frame, and resting on a full bar does not repeat it.
TEST_F(GazeSlider, FillsInItsTimeThenLogsOnceAFrameLater) {
    gaze->PointerEnter();
    over(2 - kDt);
    EXPECT_LT(slider->value(), 1);
    step();
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_EQ(filledLines(), 0u);
    step();
    EXPECT_EQ(filledLines(), 1u);
    over(0.5f);
    EXPECT_EQ(filledLines(), 1u);
    EXPECT_FLOAT_EQ(slider->value(), 1);
}

// Fill and drain run at the same rate, half the bar per second: 0.5 after 1 s, 0.25 after 0.5 s
// away, 0.5 again after 0.5 s back. The tolerance is two frames of 0.01 each.
TEST_F(GazeSlider, LeavingDrainsAndComingBackFillsFromThere) {
    gaze->PointerEnter();
    over(1);
    gaze->PointerExit();
    over(0.5f);
    EXPECT_NEAR(slider->value(), 0.25f, 0.02f);
    gaze->PointerEnter();
    over(0.5f);
    EXPECT_NEAR(slider->value(), 0.5f, 0.02f);
}

// One frame of draining is enough to arm the message again.
TEST_F(GazeSlider, EveryFillThatReachesTheEndLogsAgain) {
    gaze->PointerEnter();
    over(2.2f);
    gaze->PointerExit();
    step();
    gaze->PointerEnter();
    over(0.2f);
    EXPECT_EQ(filledLines(), 2u);
}

TEST_F(GazeSlider, ADrainStopsAtZero) {
    gaze->PointerEnter();
    step(7);
    gaze->PointerExit();
    // Seven frames of filling drain in far less than a second, so an exact zero shows that the
    // timer is clamped.
    over(1);
    EXPECT_EQ(gaze->timer, 0);
    EXPECT_EQ(slider->value(), 0);
    // The next fill starts from nothing, not from below it.
    gaze->PointerEnter();  // its first step runs at once
    EXPECT_FLOAT_EQ(gaze->timer, kDt);
}

// Two fills running together would reach 1 after a second, and one left running after the exit
// would work against the drain.
TEST_F(GazeSlider, ASecondEnterDoesNotFillFaster) {
    gaze->PointerEnter();
    gaze->PointerEnter();
    over(1);
    EXPECT_NEAR(slider->value(), 0.5f, 0.02f);
    gaze->PointerExit();
    over(0.5f);
    EXPECT_NEAR(slider->value(), 0.25f, 0.02f);
}

TEST_F(GazeSlider, WithoutASliderItSaysSo) {
    SceneObject& o = engine.createObject("Bare");
    auto& bare = o.addComponent<NvrGazeSlider>();
    step();
    EXPECT_EQ(engine.log().count(NvrGazeSlider::kNoSliderMessage), 1u);
    bare.PointerEnter();
    over(3);
    // The fill runs on its timer even with no slider to show it. The fixture's own slider is never
    // entered here, so this line comes from the bare one.
    EXPECT_EQ(filledLines(), 1u);
}

TEST_F(GazeTest, RadialButtonSelectsEveryDurationWhileLookedAt) {
    SceneObject& o = engine.createObject("Radial");
    o.addComponent<render::MeshRenderer>().setMaterial(
        render::Material::withShader("hoverweb/Radial Cutout"));
    auto& button = o.addComponent<NvrButtonRadialCutout>();
    step();
    render::Material& m = *o.getComponent<render::MeshRenderer>()->material();
    button.SetGazedAt(true);
    float highest = 0;
    std::vector<double> selections;
    // 250 frames are 5 s, room for two full rounds of about 2.02 s and most of a third.
    for (int i = 0; i < 250; ++i) {
        step();
        highest = std::max(highest, m.getFloat("_Cutoff"));
        // The log only grows, so a count above the recorded selections means that this frame made
        // a new one.
        if (engine.log().count(NvrButtonRadialCutout::kSelectedMessage) > selections.size()) {
            selections.push_back((i + 1) * kDt);
        }
    }
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_NEAR(selections[0], 2.02, 0.03);
    EXPECT_NEAR(selections[1], 4.04, 0.05);
    // The cutoff passes 1 before it is reset, so code reading it must not assume a range of 0 to
    // 1.
    EXPECT_GT(highest, 1.0f);
    EXPECT_GT(m.getFloat("_Cutoff"), 0.4f);  // the third fill is on its way
    button.SetGazedAt(false);
    step();
    EXPECT_EQ(m.getFloat("_Cutoff"), 0);
    EXPECT_EQ(button.lookTimer, 0);
}

TEST_F(GazeTest, AutowalkTogglesOnlyWhileNothingInteractiveIsInReach) {
    SceneObject& floor = box("Floor", {0, -1.2f, 0});
    floor.getComponent<physics::BoxCollider>()->setSize({40, 0.2f, 40});
    SceneObject& player = engine.createObject("Player");  // beside the camera's view
    player.transform().setPosition({3, 0, 0});
    player.addComponent<physics::CharacterController>();
    auto& walk = player.addComponent<DemoInteractiveAutowalk>();
    lookAt({5, -1.2f, 20});  // past the floor's edge, at nothing
    step();
    EXPECT_EQ(walk.gazeInputModule.get(), module);
    // The press takes effect in the next step. The release queued after it is needed so that the
    // later press counts as a new one.
    engine.input().queueKey(KeyCode::LeftControl, true);  // "Fire1"
    step();
    engine.input().queueKey(KeyCode::LeftControl, false);
    EXPECT_TRUE(walk.moveForward);
    step(25);
    EXPECT_GT(player.transform().position().z, 0.5f);  // walked where the camera looks

    // An interactive object comes into view: the walk stops and does not resume by itself.
    SceneObject& sign = box("Sign", {0, 0, 3});
    sign.addComponent<NvrInteractiveObject>();
    lookAt(sign.transform().position());
    step();
    EXPECT_FALSE(walk.moveForward);
    lookAt({5, -1.2f, 20});
    step(3);
    EXPECT_FALSE(walk.moveForward);

    engine.input().queueKey(KeyCode::LeftControl, true);
    step();
    engine.input().queueKey(KeyCode::LeftControl, false);
    EXPECT_TRUE(walk.moveForward);
    // Passing true ends a walk that is under way.
    walk.AllowMovement(true);
    EXPECT_FALSE(walk.moveForward);
}

TEST_F(GazeTest, PushBallPushesAlongTheView) {
    SceneObject& ball = engine.createObject("Ball");
    ball.transform().setPosition({0, 0, 3});
    ball.addComponent<physics::SphereCollider>();
    auto& body = ball.addComponent<physics::Rigidbody>();
    // Without gravity the push is the one source of speed, so the velocity shows its direction
    // alone.
    body.setUseGravity(false);
    auto& push = ball.addComponent<DemoMoveRigidbody>();
    step();
    push.PushBall();
    step(5);
    EXPECT_GT(body.velocity().z, 1.0f);
    EXPECT_NEAR(body.velocity().x, 0, 1e-4f);
}

// A turn is added or taken off only beyond 360 degrees: -400 becomes -40 and 370 becomes 10. -100
// is within a turn, so it goes straight to the limit of -60.
TEST(MouseLookClamp, BringsAnglesBackByATurnThenClamps) {
    EXPECT_FLOAT_EQ(MouseLook::ClampAngle(-400, -360, 360), -40);
    EXPECT_FLOAT_EQ(MouseLook::ClampAngle(370, -60, 60), 10);
    EXPECT_FLOAT_EQ(MouseLook::ClampAngle(45, -60, 60), 45);
    EXPECT_FLOAT_EQ(MouseLook::ClampAngle(-100, -60, 60), -60);
}

TEST_F(GazeTest, MouseLookRemovesItselfWhenItWakes) {
    SceneObject& o = engine.createObject("Looker");
    o.addComponent<MouseLook>();
    step();
    EXPECT_EQ(o.getComponent<MouseLook>(), nullptr);
}

}  // namespace
}  // namespace hw::gaze::test
