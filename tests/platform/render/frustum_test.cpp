// The view frustum test that leaves out what a view cannot show.
#include "platform/render/frustum.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace hw::render {
namespace {

struct FrustumCase {
    const char* name;
    Bounds box;
    bool inside;
};

class FrustumTest : public ::testing::TestWithParam<FrustumCase> {};

// A camera at the origin looking along +z, 90 degrees wide and high, clipping at 1 and 10 m.
TEST_P(FrustumTest, KeepsBoxesThatReachIntoTheView) {
    const Mat4 projection = glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 10.0f);
    const Mat4 view = glm::lookAtLH(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));
    EXPECT_EQ(Frustum::of(projection * view).intersects(GetParam().box), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, FrustumTest,
    ::testing::Values(FrustumCase{"ahead", Bounds({0, 0, 5}, Vec3(1)), true},
                      FrustumCase{"behind", Bounds({0, 0, -5}, Vec3(1)), false},
                      FrustumCase{"beyondFar", Bounds({0, 0, 12}, Vec3(2)), false},
                      FrustumCase{"acrossFar", Bounds({0, 0, 10.5f}, Vec3(2)), true},
                      FrustumCase{"nearerThanNear", Bounds({0, 0, 0.4f}, Vec3(0.2f)), false},
                      // At 5.5 m, the far side of these boxes, the view reaches 5.5 m aside.
                      FrustumCase{"leftOutside", Bounds({-6.2f, 0, 5}, Vec3(1)), false},
                      FrustumCase{"leftAcrossTheEdge", Bounds({-5.8f, 0, 5}, Vec3(1)), true},
                      FrustumCase{"aboveOutside", Bounds({0, 6.2f, 5}, Vec3(1)), false},
                      FrustumCase{"aroundTheCamera", Bounds({0, 0, 0}, Vec3(30)), true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hw::render
