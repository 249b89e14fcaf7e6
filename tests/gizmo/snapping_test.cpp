/*
 * Checks the rounding behind grid snapping, in which a step is turned into a factor, the grid
 * points per unit, and a value then goes to the nearest of those points. The table runs the two
 * functions one after the other, with ordinary, zero, negative, huge and infinite steps. The last
 * test looks at the factor by itself, at NaN and at the vector form.
 */
#include "gizmo/snapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hw::gizmo {
namespace {

struct SnapCase {
    const char* name;
    float value;
    float step;
    float expected;
};

class SnapTest : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SnapTest, GoesToTheNearestGridPoint) {
    const SnapCase& c = GetParam();
    // For example, step 0.25 gives factor 4; 1.37 * 4 = 5.48 rounds to 5, and 5 / 4 = 1.25.
    EXPECT_FLOAT_EQ(snap(c.value, snapFactor(c.step)), c.expected) << c.name;
}

constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, SnapTest,
    ::testing::Values(
        SnapCase{"positive", 1.37f, 0.25f, 1.25f}, SnapCase{"negative", -1.37f, 0.25f, -1.25f},
        // Truncation would give 0.25: the cell around 0 is as wide as every other cell.
        SnapCase{"nearest above", 0.49f, 0.25f, 0.5f},
        SnapCase{"nearest below zero", -0.49f, 0.25f, -0.5f},
        SnapCase{"just below a half cell", 0.12f, 0.25f, 0.0f},
        SnapCase{"rounds up past the middle", 0.6f, 0.25f, 0.5f},
        SnapCase{"step 0 snaps to 0.00001", 1.234567f, 0, 1.23457f},
        SnapCase{"negative step snaps like its magnitude", 1.3f, -0.5f, 1.5f},
        // Beyond 2^31 / 100000 a 32-bit product would overflow; double precision does not.
        SnapCase{"huge coordinate, factor 100000", 1e9f, 0, 1e9f},
        SnapCase{"huge coordinate", -3e30f, 0.25f, -3e30f},
        SnapCase{"step beyond the limit leaves the value", 7.3f, 1e30f, 7.3f},
        SnapCase{"infinite step leaves the value", 7.3f, kInf, 7.3f}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n) {
            // Test names may hold only letters, digits and underscores, so spaces and dots are
            // replaced. The cast is needed because isalnum is undefined for negative char values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

TEST(SnapFactor, FollowsTheStep) {
    EXPECT_FLOAT_EQ(snapFactor(0.25f), 4);
    EXPECT_FLOAT_EQ(snapFactor(0), kSnapOffFactor);
    EXPECT_FLOAT_EQ(snapFactor(-0.5f), 2);
    // A NaN step gives factor 0 and not a NaN factor, while a NaN value stays NaN.
    EXPECT_FLOAT_EQ(snapFactor(std::nanf("")), 0);
    EXPECT_TRUE(std::isnan(snap(std::nanf(""), 4)));
    EXPECT_EQ(snap(Vec3(0.6f, -0.6f, 1.37f), 4.0f), Vec3(0.5f, -0.5f, 1.25f));
}

}  // namespace
}  // namespace hw::gizmo
