// Math conventions and transform hierarchy against hand-computed values.
#include "platform/engine/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hw {
namespace {

::testing::AssertionResult near(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    // Measures the length of the difference, not each axis by itself. A NaN in either vector makes
    // the comparison false and so counts as a failure.
    if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << math::toString(a) << " != " << math::toString(b);
}

// The name serves twice: as the suffix of the generated test's name, which googletest wants free
// of spaces and punctuation, and as the message on failure.
struct RotationCase {
    const char* name;
    Quat rotation;
    Vec3 input;
    Vec3 expected;
};

class RotationTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotationTest, RotatesVectorAsExpected) {
    const auto& c = GetParam();
    EXPECT_TRUE(near(c.rotation * c.input, c.expected)) << c.name;
}

// These cases pin down the conventions: angles are in degrees, a positive quarter turn about y
// takes +z to +x and +x to -z, and lookRotation turns +z into the given direction. Looking
// straight down needs its own up vector, since the usual +y would be parallel to the view; with +z
// as up, local +y ends on +z.
INSTANTIATE_TEST_SUITE_P(
    Conventions, RotationTest,
    ::testing::Values(
        RotationCase{"quarterTurnAboutY", math::euler(0, 90, 0), {1, 0, 0}, {0, 0, -1}},
        RotationCase{"quarterTurnAboutYForward", math::euler(0, 90, 0), {0, 0, 1}, {1, 0, 0}},
        RotationCase{"quarterTurnAboutX", math::euler(90, 0, 0), {0, 0, 1}, {0, -1, 0}},
        RotationCase{"quarterTurnAboutZ", math::euler(0, 0, 90), {1, 0, 0}, {0, 1, 0}},
        // z first, then x, then y: (1,0,0) -z90-> (0,1,0) -x90-> (0,0,1) -y90-> (1,0,0)
        RotationCase{"eulerOrderZXY", math::euler(90, 90, 90), {1, 0, 0}, {1, 0, 0}},
        RotationCase{"angleAxis", math::angleAxis(180, {0, 1, 0}), {0, 0, 1}, {0, 0, -1}},
        RotationCase{"lookRotationRight", math::lookRotation({1, 0, 0}), {0, 0, 1}, {1, 0, 0}},
        RotationCase{"lookRotationKeepsUp", math::lookRotation({1, 0, 0}), {0, 1, 0}, {0, 1, 0}},
        RotationCase{
            "lookRotationDown", math::lookRotation({0, -1, 0}, {0, 0, 1}), {0, 1, 0}, {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares rotations and not angles, because several angle triples describe the same rotation and
// eulerAngles may return a different triple from the one put in.
TEST(MathTest, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(350, 5, 180), Vec3(45, 0, 300)}) {
        EXPECT_TRUE(
            math::approxEqual(math::euler(math::eulerAngles(math::euler(e))), math::euler(e)));
    }
}

TEST(MathTest, NormalizeTreatsTinyVectorsAsZeroAndMoveTowardsStops) {
    // Exact comparison on purpose: a length of 1e-6 counts as no direction, and the result is a
    // true zero vector rather than a unit vector made from rounding noise.
    EXPECT_EQ(math::normalize(Vec3(1e-6f, 0, 0)), Vec3(0));
    EXPECT_TRUE(near(math::normalize(Vec3(0, 3, 4)), {0, 0.6f, 0.8f}));
    // The allowed step of 5 exceeds the distance of 1, so the result is exactly the target and
    // does not overshoot. With a distance of 10 and a step of 2 it stops at 2.
    EXPECT_EQ(math::moveTowards(Vec3(0), Vec3(1, 0, 0), 5), Vec3(1, 0, 0));
    EXPECT_TRUE(near(math::moveTowards(Vec3(0), Vec3(10, 0, 0), 2), {2, 0, 0}));
    EXPECT_FLOAT_EQ(math::moveTowards(1.0f, 0.0f, 0.25f), 0.75f);
}

// A difference of 9e-6 passes and one of 2e-5 fails, so the limit for vectors lies between them.
// For rotations, one degree about z is already a difference.
TEST(MathTest, TolerantEqualityThresholds) {
    EXPECT_TRUE(math::approxEqual(Vec3(0), Vec3(0, 0, 9e-6f)));
    EXPECT_FALSE(math::approxEqual(Vec3(0), Vec3(0, 0, 2e-5f)));
    const Quat q = math::euler(10, 20, 30);
    // A quaternion and its negation describe the same rotation, so a comparison by components
    // would wrongly tell them apart.
    EXPECT_TRUE(math::approxEqual(q, -q));
    EXPECT_FALSE(math::approxEqual(q, math::euler(10, 20, 31)));
}

class TransformTest : public ::testing::Test {
protected:
    Engine engine;
};

// Both effects of the orbit are checked: the position moves from (1,0,0) to (0,0,-1), and the
// object's own forward turns from +z to +x by the same 90 degrees.
TEST_F(TransformTest, RotateAroundMovesAndTurns) {
    auto& t = engine.createObject("t").transform();
    t.setPosition({1, 0, 0});
    t.rotateAround({0, 0, 0}, {0, 1, 0}, 90);
    EXPECT_TRUE(near(t.position(), {0, 0, -1}));
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
}

// With the world pose kept, the local values have to absorb the parent: under a scale of 2 the
// child's local scale becomes 0.5, so that its world scale stays 1.
TEST_F(TransformTest, SetParentKeepsWorldPoseUnderRotatedScaledParent) {
    auto& parent = engine.createObject("parent").transform();
    parent.setPosition({1, 2, 3});
    parent.setRotation(math::euler(0, 90, 0));
    parent.setLocalScale({2, 2, 2});
    auto& child = engine.createObject("child").transform();
    child.setPosition({4, 5, 6});
    child.setRotation(math::euler(30, 0, 0));
    child.setParent(&parent, true);
    EXPECT_TRUE(near(child.position(), {4, 5, 6}));
    EXPECT_TRUE(math::approxEqual(child.rotation(), math::euler(30, 0, 0)));
    EXPECT_TRUE(near(child.lossyScale(), {1, 1, 1}));
    EXPECT_TRUE(near(child.localScale(), {0.5f, 0.5f, 0.5f}));
    // Moving the parent carries the child along; world matrices update down the subtree.
    parent.setPosition({0, 0, 0});
    // The child sat (3,3,3) away from the parent, (4,5,6) minus (1,2,3), and keeps that offset
    // when the parent moves to the origin.
    EXPECT_TRUE(near(child.position(), {3, 3, 3}));
    child.setParent(nullptr, true);
    EXPECT_TRUE(near(child.position(), {3, 3, 3}));
    EXPECT_TRUE(near(child.localScale(), {1, 1, 1}));
}

// The local position (0,0,2) is kept and read anew under the parent at (0,1,0), which gives
// (0,1,2) in the world.
TEST_F(TransformTest, SetParentWithoutKeepingWorldUsesLocalPose) {
    auto& parent = engine.createObject("parent").transform();
    parent.setPosition({0, 1, 0});
    auto& child = engine.createObject("child").transform();
    child.setLocalPosition({0, 0, 2});
    child.setParent(&parent, false);
    EXPECT_TRUE(near(child.position(), {0, 1, 2}));
}

TEST_F(TransformTest, HasChangedPropagatesToChildrenAndReparentingToDescendantFails) {
    auto& parent = engine.createObject("parent").transform();
    auto& child = engine.createObject("child", &parent).transform();
    // The flags are cleared by hand, since creation and parenting may have set them; after that, a
    // change to the parent alone must set the child's.
    child.hasChanged = false;
    parent.hasChanged = false;
    parent.setLocalScale({2, 2, 2});
    EXPECT_TRUE(child.hasChanged);
    // Accepting this would close a loop in the hierarchy. The throw must also leave the existing
    // link as it was, which the next line checks.
    EXPECT_THROW(parent.setParent(&child), std::invalid_argument);
    EXPECT_EQ(child.parent(), &parent);
}

TEST_F(TransformTest, PointAndDirectionConversionsInvertEachOther) {
    auto& t = engine.createObject("t").transform();
    t.setPosition({1, 2, 3});
    t.setRotation(math::euler(10, 40, 70));
    t.setLocalScale({2, 3, 4});
    const Vec3 p{0.3f, -1.2f, 5};
    EXPECT_TRUE(near(t.inverseTransformPoint(t.transformPoint(p)), p));
    EXPECT_TRUE(near(t.inverseTransformDirection(t.transformDirection(p)), p));
    // The point one unit along local z lands four units along forward, because points take the z
    // scale of 4 while forward has length 1.
    EXPECT_TRUE(near(t.transformPoint({0, 0, 1}), t.position() + t.forward() * 4.0f));
}

// Each rejected call must leave the previous pose in place and log one warning. Six calls are
// rejected, three of them with a position warning: the overflowing sum, the NaN local position and
// the move under a zero-scale parent.
TEST_F(TransformTest, NonFinitePosesAreIgnoredWithAWarning) {
    engine.log().setConsole(false);
    auto& parent = engine.createObject("Camera").transform();
    auto& t = engine.createObject("Window", &parent).transform();
    t.setPosition({1, 2, 3});
    t.setRotation(math::euler(0, 90, 0));
    const float inf = std::numeric_limits<float>::infinity();
    const float huge = 3e38f;  // finite, but sums and products of it overflow
    t.setPosition(Vec3(huge) + Vec3(huge));
    t.setLocalPosition({std::nanf(""), 0, 0});
    t.setRotation(Quat(std::nanf(""), 0, 0, 1));
    t.setLocalScale({1, inf, 1});
    // The rotation given here is valid, yet it must not be applied either: the pose is taken as a
    // whole or not at all, and the 90 degree turn checked below remains.
    t.setLocalPositionAndRotation({inf, 0, 0}, Quat(1, 0, 0, 0));
    // Zero is finite, so this scale itself is accepted; it is the world position set beneath it
    // that has no solution.
    parent.setLocalScale(Vec3(0));
    t.setPosition({4, 5, 6});  // a zero-scale parent cannot be inverted
    parent.setLocalScale(Vec3(1));
    EXPECT_TRUE(near(t.position(), {1, 2, 3}));
    EXPECT_TRUE(math::approxEqual(t.rotation(), math::euler(0, 90, 0)));
    EXPECT_TRUE(near(t.localScale(), {1, 1, 1}));
    EXPECT_EQ(engine.log().countContaining("Ignored a non-finite"), 6u);
    EXPECT_EQ(engine.log().countContaining("Ignored a non-finite position of 'Camera/Window'"), 3u);
}

TEST_F(TransformTest, FindByPath) {
    auto& root = engine.createObject("Window");
    auto& bar = engine.createObject("TopBar", &root.transform());
    auto& close = engine.createObject("Close", &bar.transform());
    // A path given to a transform starts at its children, without its own name. engine.find takes
    // the full path from the root, or a bare name at any depth, as "Close" shows.
    EXPECT_EQ(root.transform().find("TopBar/Close"), &close.transform());
    EXPECT_EQ(engine.find("Window/TopBar/Close"), &close);
    EXPECT_EQ(engine.find("Close"), &close);
    EXPECT_EQ(root.transform().find("TopBar/Missing"), nullptr);
    EXPECT_EQ(close.path(), "Window/TopBar/Close");
}

}  // namespace
}  // namespace hw
