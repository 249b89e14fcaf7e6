// Box: the corners from half extents, the computed back corners, rotation about the centre.
#include "diagnostics/box.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hw::diagnostics {
namespace {

// Compares box corners component by component with values worked out by hand, to within 1e-5 for
// rounding in the rotations. The checks begin with plain half extents, go on to turned boxes and
// end with mirrored ones.
void expectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(BoxTest, UnitBoxHasEveryCornerAtHalfAUnit) {
    const Vec3 origin(1, 2, 3);
    const Box box(origin, Vec3(0.5f));
    expectNear(box.frontTopLeft() - origin, {-0.5f, 0.5f, -0.5f});
    expectNear(box.frontTopRight() - origin, {0.5f, 0.5f, -0.5f});
    expectNear(box.frontBottomLeft() - origin, {-0.5f, -0.5f, -0.5f});
    expectNear(box.frontBottomRight() - origin, {0.5f, -0.5f, -0.5f});
    expectNear(box.backTopLeft() - origin, {-0.5f, 0.5f, 0.5f});
    expectNear(box.backTopRight() - origin, {0.5f, 0.5f, 0.5f});
    expectNear(box.backBottomLeft() - origin, {-0.5f, -0.5f, 0.5f});
    expectNear(box.backBottomRight() - origin, {0.5f, -0.5f, 0.5f});
}

TEST(BoxTest, QuarterTurnAboutUpCarriesTheBackCornersWithTheFront) {
    // The cosine and sine of 45 degrees, half the turn, are both the square root of 0.5.
    const float h = std::sqrt(0.5f);
    const Quat quarter(h, 0, h, 0);  // w, x, y, z: takes +x to -z
    expectNear(quarter * Vec3(1, 0, 0), {0, 0, -1});

    Box box(Vec3(0), Vec3(1, 2, 3));
    expectNear(box.localFrontTopLeft, {-1, 2, -3});
    box.Rotate(quarter);
    // The turn maps (x, y, z) to (z, y, -x), so (-1, 2, -3) becomes (-3, 2, 1). The back bottom
    // right corner is its exact opposite.
    expectNear(box.localFrontTopLeft, {-3, 2, 1});
    expectNear(box.localBackBottomRight(), {3, -2, -1});
    expectNear(box.origin, {0, 0, 0});

    // The constructor with an orientation is the same rotation; rotations compose.
    const Box made(Vec3(0), Vec3(1, 2, 3), quarter);
    expectNear(made.localFrontTopLeft, box.localFrontTopLeft);
    // With the turn already made, these three complete 360 degrees.
    box.Rotate(quarter);
    box.Rotate(quarter);
    box.Rotate(quarter);
    expectNear(box.localFrontTopLeft, {-1, 2, -3});
}

TEST(BoxTest, NegativeHalfExtentsMirrorTheCorners) {
    const Box box(Vec3(0), Vec3(-1, -2, -3));
    // Left is minus the x extent, so -1 puts it at +1; signs are kept, not made positive.
    expectNear(box.localFrontTopLeft, {1, -2, 3});
    expectNear(box.localBackTopLeft(), {1, -2, -3});
}

}  // namespace
}  // namespace hw::diagnostics
