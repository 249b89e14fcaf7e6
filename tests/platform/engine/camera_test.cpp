// Camera conversions: rays, projections and their round trips.
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

// Converts points between screen, viewport and world space and checks that the separate routes
// agree: rays against world points, there against back, and the matrices against the direct
// viewport conversion. SetUp gives all tests one raised camera turned about two axes, so that a
// swapped axis or a missing rotation shows up in the results.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sets the pixel range the tests rely on; its centre is (540, 1170).
        engine.screen().setSize(1080, 2340);
        auto& obj = engine.createObject("Main Camera");
        obj.setTag("MainCamera");
        camera = &obj.addComponent<Camera>();
        obj.transform().setPosition({0, 1.5f, 0});
        obj.transform().setRotation(math::euler(10, 30, 0));
    }
    Engine engine;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), camera);
    camera->setEnabled(false);
    // Disabling takes effect at once, with no frame in between, so main() must not return a camera
    // remembered from earlier.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, CentreRayPointsAlongForward) {
    const Ray r = camera->screenPointToRay({540, 1170, 0});
    EXPECT_LT(glm::length(r.direction - camera->transform().forward()), 1e-5f);
    // Rays start on the near plane, not at the camera's position.
    EXPECT_LT(glm::length(r.origin - (camera->transform().position() +
                                      camera->transform().forward() * camera->nearClipPlane)),
              1e-4f);
}

TEST_F(CameraTest, ScreenWorldRoundTrips) {
    // z is the distance from the camera, so the cases mix depths from 0.5 to 10 with the centre
    // and two opposite corners.
    for (Vec3 s :
         {Vec3(540, 1170, 2), Vec3(0, 0, 1), Vec3(1080, 2340, 10), Vec3(100, 2000, 0.5f)}) {
        const Vec3 w = camera->screenToWorldPoint(s);
        const Vec3 back = camera->worldToScreenPoint(w);
        EXPECT_NEAR(back.x, s.x, 1e-2f);
        EXPECT_NEAR(back.y, s.y, 1e-2f);
        EXPECT_NEAR(back.z, s.z, 1e-4f);
        // The ray through the screen point passes through the world point.
        const Ray r = camera->screenPointToRay(s);
        const Vec3 toW = glm::normalize(w - r.origin);
        EXPECT_GT(glm::dot(toW, r.direction), 0.99999f);
    }
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithWorldToViewport) {
    const Vec3 w = camera->transform().position() + camera->transform().forward() * 3.0f +
                   camera->transform().right() * 0.4f;
    const Vec4 clip = camera->projectionMatrix() * camera->viewMatrix() * Vec4(w, 1);
    // Dividing by w gives coordinates from -1 to 1; (n + 1) / 2 then maps them to the viewport's 0
    // to 1, so 0 becomes 0.5.
    const Vec3 ndc = Vec3(clip) / clip.w;
    const Vec3 vp = camera->worldToViewportPoint(w);
    EXPECT_NEAR((ndc.x + 1) / 2, vp.x, 1e-4f);
    EXPECT_NEAR((ndc.y + 1) / 2, vp.y, 1e-4f);
    EXPECT_GT(vp.x, 0.5f);  // right of centre
}

}  // namespace
}  // namespace hw
