// Rigid bodies under gravity, drag and forces, and the character controller.
#include "physics_fixture.h"

namespace hw::physics {
namespace {

using testing::PhysicsFixture;

// Gives a sphere object a body and returns the body, which lives in the fixture's engine, so the
// reference must not be used after f is gone. Its collider is added before the body.
Rigidbody& ball(PhysicsFixture& f, const Vec3& at) {
    SceneObject& o = f.sphere("ball", at);
    return o.addComponent<Rigidbody>();
}

TEST(Rigidbody, FallsUnderGravity) {
    PhysicsFixture f;
    Rigidbody& rb = ball(f, {0, 10, 0});
    // 50 steps of 0.02 s make exactly one second, so the speed equals g.
    f.run(50);
    // Semi-implicit Euler over 50 steps of 0.02 s: v = -g t, y = 10 - g dt^2 n(n+1)/2.
    EXPECT_NEAR(rb.velocity().y, -9.81f, 1e-3f);
    // 0.0004 is dt squared and 1275 is 50 * 51 / 2, giving y = 4.997. Moving with the old velocity
    // instead would sum to 1225 and give 5.193, far outside the tolerance, so this pins the order:
    // velocity first, then position.
    EXPECT_NEAR(rb.transform().position().y, 10 - 9.81f * 0.0004f * 1275, 1e-3f);
    EXPECT_NEAR(rb.transform().position().x, 0, 1e-6f);
}

TEST(Rigidbody, WithoutGravityOrKinematicItStays) {
    PhysicsFixture f;
    Rigidbody& floating = ball(f, {0, 10, 0});
    floating.setUseGravity(false);
    Rigidbody& kinematic = ball(f, {3, 10, 0});
    kinematic.setIsKinematic(true);
    // A falling ball would drop about 1.28 m in these 25 steps. The positions are compared exactly
    // because neither body may drift at all.
    f.run(25);
    EXPECT_EQ(floating.transform().position(), Vec3(0, 10, 0));
    EXPECT_EQ(kinematic.transform().position(), Vec3(3, 10, 0));
}

TEST(Rigidbody, DragDividesVelocityEveryStep) {
    PhysicsFixture f;
    Rigidbody& rb = ball(f, {});
    rb.setUseGravity(false);
    rb.setDrag(1);
    rb.setVelocity({1, 0, 0});
    f.run(1);
    // Dividing gives 0.98039, while multiplying by 1 - drag * dt would give 0.98. The tolerance of
    // 1e-6 tells the two apart.
    EXPECT_NEAR(rb.velocity().x, 1 / 1.02f, 1e-6f);
    f.run(1);
    EXPECT_NEAR(rb.velocity().x, 1 / (1.02f * 1.02f), 1e-6f);
}

TEST(Rigidbody, HundredMoreDragPracticallyStopsAFall) {
    PhysicsFixture f;
    Rigidbody& rb = ball(f, {0, 10, 0});
    f.run(25);
    // After half a second the speed is about -4.9. Without this check the stop below could pass on
    // a ball that was hardly moving.
    ASSERT_LT(rb.velocity().y, -4);
    rb.setUseGravity(false);
    // Added to the current value rather than set, so that subtracting 100 later restores whatever
    // drag the body started with.
    rb.setDrag(rb.drag() + 100);
    rb.setAngularDrag(rb.angularDrag() + 100);
    // Drag 100 divides the velocity by 1 + 100 * 0.02 = 3 per step, so ten steps leave 4.9 /
    // 59049, about 0.00008.
    f.run(10);
    EXPECT_LT(std::abs(rb.velocity().y), 1e-3f);
    const float y = rb.transform().position().y;
    f.run(50);
    EXPECT_NEAR(rb.transform().position().y, y, 1e-3f);
    // Given back its gravity and drags, it falls again.
    rb.setUseGravity(true);
    rb.setDrag(rb.drag() - 100);
    rb.setAngularDrag(rb.angularDrag() - 100);
    f.run(10);
    // Ten steps of gravity from near rest give about -1.96, which leaves room for the leftover
    // velocity.
    EXPECT_LT(rb.velocity().y, -1.5f);
}

TEST(Rigidbody, GravityWithHundredDragCreepsAtTerminalSpeed) {
    PhysicsFixture f;
    Rigidbody& rb = ball(f, {0, 10, 0});
    rb.setDrag(100);
    // From rest the speed goes 0.0654, 0.0872 and on towards 0.0981, the gap shrinking to a third
    // per step, so 20 steps are ample.
    f.run(20);
    // v = (v + g dt) / (1 + drag dt) settles at g dt / (drag dt) = g / drag.
    EXPECT_NEAR(rb.velocity().y, -9.81f / 100, 1e-4f);
}

TEST(Rigidbody, ForceModes) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step of a force of 10 on a mass of 2
    };
    for (const Case& c :
         {Case{ForceMode::Force, 10 * 0.02f / 2}, Case{ForceMode::Acceleration, 10 * 0.02f},
          Case{ForceMode::Impulse, 10 / 2.0f}, Case{ForceMode::VelocityChange, 10}}) {
        // A fresh world per case, so no velocity carries over from the previous mode.
        PhysicsFixture f;
        Rigidbody& rb = ball(f, {});
        rb.setUseGravity(false);
        // A mass other than 1 separates the modes that divide by it: the expected speeds are 0.1,
        // 0.2, 5 and 10.
        rb.setMass(2);
        rb.addForce({10, 0, 0}, c.mode);
        f.run(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        f.run(1);  // applied once, not every step
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
    }
}

TEST(Rigidbody, FreezeRotationIgnoresTorque) {
    PhysicsFixture f;
    Rigidbody& rb = ball(f, {});
    rb.setUseGravity(false);
    rb.setFreezeRotation(true);
    rb.addTorque({0, 5, 0}, ForceMode::VelocityChange);
    f.run(5);
    EXPECT_TRUE(math::approxEqual(rb.transform().rotation(), math::identity()));
    rb.setFreezeRotation(false);
    rb.addTorque({0, 5, 0}, ForceMode::VelocityChange);
    f.run(5);
    // A spin of 5 rad/s over 0.1 s turns about 29 degrees before angular drag, so 10 is a loose
    // lower bound.
    EXPECT_GT(math::angle(rb.transform().rotation(), math::identity()), 10);
}

TEST(Rigidbody, LandsOnAStaticFloorAndMovingTheTransformTeleports) {
    PhysicsFixture f;
    // Centred half a metre down and 1 m thick, so its top is at y = 0 and the ball comes to rest
    // with its centre at 0.5.
    f.box("floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& rb = ball(f, {0, 2, 0});
    f.run(150);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb.velocity().y, 0, 0.05f);
    // The body must take over a pose written to the transform instead of overwriting it with its
    // own on the next step. One step of gravity then lowers it by only about 4 mm.
    rb.transform().setPosition({5, 3, 0});
    f.run(1);
    EXPECT_NEAR(rb.transform().position().x, 5, 1e-4f);
    EXPECT_GT(rb.transform().position().y, 2.9f);
}

TEST(Rigidbody, TakesCollidersAddedBeforeItAndGivesThemBack) {
    PhysicsFixture f;
    f.box("floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& o = f.box("crate", {0, 3, 0});
    Rigidbody& rb = o.addComponent<Rigidbody>();
    // Cast before any step, so the collider must already belong to the new body at this point.
    const auto hit = f.world.raycast(Ray{{0, 3, -5}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody(), &rb);
    f.run(100);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.02f);
    // Without its body the collider stays where it is, static again.
    f.engine.destroy(rb);
    f.run(1);
    o.transform().setPosition({0, 3, 0});
    // A body still attached would fall about 0.8 m in these 20 steps.
    f.run(20);
    EXPECT_EQ(o.transform().position(), Vec3(0, 3, 0));
    const auto after = f.world.raycast(Ray{{0, 3, -5}, {0, 0, 1}});
    ASSERT_TRUE(after);
    EXPECT_EQ(after->rigidbody(), nullptr);
}

TEST(CharacterController, SimpleMoveWalksOnTheFloorAndStopsAtAWall) {
    PhysicsFixture f;
    f.box("floor", {0, -0.5f, 0}, {40, 1, 40});
    f.box("wall", {3, 1, 0}, {1, 4, 10});  // its near face at x = 2.5
    SceneObject& o = f.object("walker", {0, 1.05f, 0});
    auto& cc = o.addComponent<CharacterController>();
    bool grounded = false;
    for (int i = 0; i < 25; ++i) {
        f.engine.step(0.02f);
        // The argument is a velocity: 25 moves of 1 m/s * 0.02 s cover 0.5 m. The last result
        // counts, since the walker starts slightly above its resting height.
        grounded = cc.simpleMove({1, 5, 0});  // the vertical part is dropped
    }
    EXPECT_TRUE(grounded);
    EXPECT_NEAR(o.transform().position().x, 0.5f, 0.02f);
    EXPECT_NEAR(o.transform().position().y, 1.0f, 0.03f);
    // Unblocked, this would travel 8 m in x and 2 m in z, so the wall must stop x while most of z
    // survives.
    for (int i = 0; i < 200; ++i) {
        f.engine.step(0.02f);
        cc.simpleMove({2, 0, 0.5f});
    }
    // Against the wall (capsule radius 0.5) it slides along it in z.
    EXPECT_NEAR(o.transform().position().x, 2.0f, 0.03f);
    EXPECT_GT(o.transform().position().z, 1.5f);
    EXPECT_NE(cc.collisionFlags() & CollisionSides, 0u);
}

// A capsule that starts resting on the floor, or a little sunk into it, stands and walks on
// it: a downward sweep that starts in contact does not see that floor.
TEST(CharacterController, StartingOnOrInTheFloorStandsOnIt) {
    for (const float startY : {1.0f, 0.995f, 0.9f}) {
        SCOPED_TRACE(startY);
        PhysicsFixture f;
        f.box("floor", {0, -0.5f, 0}, {40, 1, 40});  // its top at y = 0
        SceneObject& o = f.object("walker", {0, startY, 0});
        auto& cc = o.addComponent<CharacterController>();  // height 2: its foot at startY - 1
        bool grounded = false;
        for (int i = 0; i < 100; ++i) {
            f.engine.step(0.02f);
            grounded = cc.simpleMove({0, 0, 3});
        }
        EXPECT_TRUE(grounded);
        EXPECT_NEAR(o.transform().position().y, 1.0f + cc.skinWidth, 0.01f);
        EXPECT_NEAR(o.transform().position().z, 6.0f, 0.05f);
    }
}

TEST(CharacterController, FallsWhenThereIsNoGround) {
    PhysicsFixture f;
    SceneObject& o = f.object("walker", {0, 10, 0});
    auto& cc = o.addComponent<CharacterController>();
    for (int i = 0; i < 50; ++i) {
        f.engine.step(0.02f);
        // Even a zero move applies gravity; after one second the walker has dropped about 5 m.
        EXPECT_FALSE(cc.simpleMove({}));
    }
    EXPECT_LT(o.transform().position().y, 6);
}

}  // namespace
}  // namespace hw::physics
