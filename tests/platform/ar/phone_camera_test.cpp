// The AR camera is the phone's camera: turning the phone turns its field of view with it, so
// what it sees keeps its size in pixels.
#include "ar_fixture.h"

#include <cmath>

namespace hw::ar::testing {
namespace {

class PhoneCameraTest : public ARFixture {
protected:
    // Pixels between the top and bottom of a 10 cm upright bar 1 m in front of the camera,
    // and where a point 30 degrees to the right of the view's centre lands, as a fraction of
    // the screen's width from its middle to its right edge.
    struct Seen {
        float barPixels;
        float thirtyDegreesRight;
    };
    Seen seenOn(int width, int height) {
        engine.screen().setSize(width, height);
        lookAt(Vec3(0), Vec3(0, 0, 1));
        step();
        const float bar = camera->worldToScreenPoint({0, 0.05f, 1}).y -
                          camera->worldToScreenPoint({0, -0.05f, 1}).y;
        const Vec3 right{std::sin(30 * math::kDeg2Rad), 0, std::cos(30 * math::kDeg2Rad)};
        const float x = camera->worldToScreenPoint(right).x;
        return {bar, (x - width / 2.0f) / (width / 2.0f)};
    }
};

TEST_F(PhoneCameraTest, TurningThePhoneSwapsItsFieldsOfView) {
    const Seen portrait = seenOn(540, 1170);
    EXPECT_NEAR(camera->fieldOfView, 60, 1e-4);  // the device's, along the long side
    // The same phone turned: the long side, and its 60 degrees, now run across.
    const Seen turned = seenOn(1170, 540);
    EXPECT_NEAR(turned.thirtyDegreesRight, 1, 1e-3);
    EXPECT_NEAR(turned.barPixels, portrait.barPixels, 0.01f * portrait.barPixels);
    // Another landscape screen keeps the bar within 10 % of the portrait one.
    const Seen wide = seenOn(1280, 720);
    EXPECT_NEAR(wide.barPixels, portrait.barPixels, 0.1f * portrait.barPixels);
    // And back.
    EXPECT_NEAR(seenOn(540, 1170).barPixels, portrait.barPixels, 1e-3f);
}

TEST_F(PhoneCameraTest, AHeadMountedViewKeepsTheScenesFieldOfView) {
    engine.screen().xr.enabled = true;
    engine.screen().xr.eyeTextureWidth = 640;
    engine.screen().xr.eyeTextureHeight = 720;
    camera->fieldOfView = 90;
    seenOn(1280, 720);
    EXPECT_EQ(camera->fieldOfView, 90);
}

}  // namespace
}  // namespace hw::ar::testing
