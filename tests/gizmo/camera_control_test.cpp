// The orbit camera: distance rules, floor, orbit, pan, the same moves at any frame rate, and
// the mended first frame and camera-on-target cases.

#include "gizmo/camera_control.h"
#include "gizmo/register_module.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace hw::gizmo {
namespace {

// Drives the orbit camera with queued mouse, wheel and key input and checks where it ends up. Each
// test places the camera and its target, queues input, then steps the engine, because the input
// takes effect in the next frame. Drags need a first frame with the middle button down before the
// pointer moves, since travel is counted from there. The last suite replays one gesture at two
// frame rates on the same engine and compares the end positions.
class Orbit : public ::testing::Test {
protected:
    Orbit() {
        engine.log().setConsole(false);
        engine.screen().setSize(1000, 1000);
        SceneObject& o = engine.createObject("Main Camera");
        o.setTag("MainCamera");
        o.addComponent<Camera>();
        control = &o.addComponent<cameraControl>();
    }
    Transform& t() { return control->transform(); }
    void frame() { engine.step(0.1f); }
    float distance() { return glm::distance(t().position(), control->target); }
    io::EngineWith<gizmo::registerModule> engine;
    // Points at a component that belongs to the engine's camera object, so it is valid only as
    // long as the engine lives.
    cameraControl* control = nullptr;
};

// At sensitivity 60 one wheel notch zooms 1 m.
struct DistanceCase {
    const char* name;
    float start;
    float sensitivity;
    float scroll;
    float expected;
};

class OrbitDistance : public Orbit, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(OrbitDistance, KeepsTheCameraAtLeastThreeMetresAway) {
    const DistanceCase& c = GetParam();
    control->sensitivity = c.sensitivity;
    // Camera and target share a height of 1 m, so the distance between them is exactly the start
    // value, and the 0.5 m floor does not interfere.
    t().setPosition(Vec3(0, 1, -c.start));
    control->target = Vec3(0, 1, 0);
    if (c.scroll != 0) engine.input().queueScroll(Vec2(0, c.scroll));
    frame();
    EXPECT_NEAR(distance(), c.expected, 1e-4f);
}

// Closer than 3 m is put back to 3.1 m, even at zero sensitivity. Exactly 3 m is not too close,
// yet a notch inwards does not move it. From 3.5 m a notch would reach 2.5 m, so the camera stops
// at 3.1 m. A positive scroll zooms in, a negative one out.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrbitDistance,
    ::testing::Values(DistanceCase{"tooCloseIsPutBack", 2, 0, 0, 3.1f},
                      DistanceCase{"exactlyThreeStays", 3, 60, 1, 3},
                      DistanceCase{"zoomStopsAtThreePointOne", 3.5f, 60, 1, 3.1f},
                      DistanceCase{"zoomIn", 10, 60, 1, 9}, DistanceCase{"zoomOut", 10, 60, -1, 11},
                      DistanceCase{"noSensitivityNoZoom", 10, 0, 1, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Orbit, StaysAboveTheFloor) {
    control->sensitivity = 60;
    t().setPosition(Vec3(0, 0.2f, -10));
    frame();
    EXPECT_FLOAT_EQ(t().position().y, 0.5f);
    // Dragging up lowers the camera, never below the floor.
    engine.input().queueMousePosition(Vec2(500, 500));
    // This frame presses the button with the pointer already in place, so the drag starts from
    // 500, 500.
    engine.input().queueMouseButton(2, true);
    frame();
    for (int i = 1; i <= 5; ++i) {
        engine.input().queueMousePosition(Vec2(500, 500 + 100 * i));
        frame();
        EXPECT_GE(t().position().y, 0.5f);
    }
    // With the flag set, a height of -2 is left alone instead of being raised to 0.5.
    control->allowGoUnderGround = true;
    t().setPosition(Vec3(0, -2, -10));
    frame();
    EXPECT_FLOAT_EQ(t().position().y, -2);
}

TEST_F(Orbit, TheFirstHeldFrameDoesNotJump) {
    control->sensitivity = 10;
    t().setPosition(Vec3(0, 2, -10));
    engine.input().queueMousePosition(Vec2(800, 300));
    frame();
    const Vec3 before = t().position();
    engine.input().queueMouseButton(2, true);
    frame();
    // Exact equality is meant: the pointer has not moved since the press, so its position of 800,
    // 300 must not be taken as travel.
    EXPECT_EQ(t().position(), before);
    // Then it orbits about the vertical axis through the target.
    engine.input().queueMousePosition(Vec2(900, 300));
    frame();
    EXPECT_NE(t().position(), before);
    EXPECT_FLOAT_EQ(t().position().y, before.y);
    // The target is still at the origin here, so the length of the old position is the orbit's
    // radius.
    EXPECT_NEAR(distance(), glm::length(before), 1e-3f);
}

TEST_F(Orbit, PanMovesTargetWithTheCamera) {
    control->sensitivity = 4;
    t().setPosition(Vec3(0, 2, -10));
    engine.input().queueKey(KeyCode::LeftAlt, true);
    engine.input().queueMousePosition(Vec2(500, 500));
    engine.input().queueMouseButton(2, true);
    frame();
    // The poses are recorded after the press frame, so the comparison covers only the travel of
    // 100, -50 pixels. Camera and target must shift by the same vector, which is why the view
    // direction stays the same.
    const Vec3 camera = t().position(), target = control->target;
    const Quat view = t().rotation();
    engine.input().queueMousePosition(Vec2(600, 450));
    frame();
    EXPECT_NE(t().position(), camera);
    EXPECT_TRUE(math::approxEqual(t().position() - camera, control->target - target));
    EXPECT_TRUE(math::approxEqual(t().rotation(), view));
}

TEST_F(Orbit, ACameraOnItsTargetStaysFinite) {
    control->sensitivity = 5;
    control->target = Vec3(1, 2, 3);
    t().setPosition(Vec3(1, 2, 3));
    engine.input().queueScroll(Vec2(0, 1));
    frame();
    const Quat q = t().rotation();
    // With no distance to the target there is no direction to look along. A NaN or infinity in one
    // component makes the sum non-finite, so one check covers all four.
    EXPECT_TRUE(std::isfinite(q.x + q.y + q.z + q.w));
    EXPECT_TRUE(std::isfinite(t().position().x));
}

// One gesture played at 30 and at 60 frames per second over the same half second ends at the
// same pose: orbit, slide and pan by the pixels travelled, zoom by the wheel's notches.
struct RateCase {
    const char* name;
    Vec2 travel;  // pixels, with the middle button held
    bool pan;     // with Left Alt
    float notches;
};

class OrbitRate : public Orbit, public ::testing::WithParamInterface<RateCase> {
protected:
    Vec3 play(int fps) {
        const RateCase& c = GetParam();
        const float dt = 1.0f / float(fps);
        control->sensitivity = 10;
        control->target = Vec3(0);
        // The target is reset as well as the camera, because a pan in the previous play has moved
        // it.
        t().setPosition(kStart);
        Input& input = engine.input();
        const Vec2 from(500, 500);
        input.queueMousePosition(from);
        input.queueKey(KeyCode::LeftAlt, c.pan);
        // The wheel row has no travel, so its button stays up and only the zoom acts.
        input.queueMouseButton(2, c.travel != Vec2(0));
        engine.step(dt);
        // Half a second is 15 frames at 30 fps and 30 at 60 fps. The 90-pixel orbit is then cut
        // into steps of 6 or 3 pixels with the same total.
        const int frames = fps / 2;
        for (int i = 1; i <= frames; ++i) {
            input.queueMousePosition(from + c.travel * (float(i) / float(frames)));
            // The notches come one a frame, from the first frame on.
            if (float(i) <= c.notches) input.queueScroll(Vec2(0, 1));
            engine.step(dt);
        }
        // Letting go here makes the next play on this engine begin with a fresh press, not with a
        // jump back to the start point.
        input.queueMouseButton(2, false);
        input.queueKey(KeyCode::LeftAlt, false);
        engine.step(dt);
        return t().position();
    }
    static constexpr Vec3 kStart{0, 4, -10};
};

TEST_P(OrbitRate, MovesTheCameraAsFarAtAnyFrameRate) {
    const Vec3 at30 = play(30);
    const Vec3 at60 = play(60);
    // Without this check, two plays that did not move the camera at all would also agree.
    EXPECT_GT(glm::distance(at60, kStart), 0.3f);
    EXPECT_LT(glm::distance(at30, at60), 1e-3f)
        << "30 fps (" << at30.x << ", " << at30.y << ", " << at30.z << ") against 60 fps ("
        << at60.x << ", " << at60.y << ", " << at60.z << ")";
}

INSTANTIATE_TEST_SUITE_P(Gestures, OrbitRate,
                         ::testing::Values(RateCase{"Orbit", Vec2(90, 0), false, 0},
                                           RateCase{"Slide", Vec2(0, 60), false, 0},
                                           RateCase{"Pan", Vec2(60, -40), true, 0},
                                           RateCase{"Zoom", Vec2(0), false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hw::gizmo
