#pragma once
// Camera: a perspective view along the object's +z (left-handed), the conversions between
// screen pixels (origin bottom left), viewport [0,1] and world space, and the main camera.
//
// Head-mounted view: with XR rendering on (Screen::xr, set by a scene's XRSettings) the main
// camera draws as two eyes side by side, each kEyeSeparation apart along the camera's right
// axis with the eye texture's aspect; its pixel size is then the eye texture's, so screen
// points (the gaze centre among them) are points of one eye's picture.

#include "platform/engine/component.h"
#include "platform/engine/layers.h"
#include "platform/engine/math.h"

#include <string_view>

namespace hw {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
enum class StereoEye { Left, Right };

class Camera : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // cameras render in increasing depth
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    LayerMask cullingMask = LayerMask::everything();
    // Draws the AR camera image (the simulated room) before the scene.
    // The layer of the camera image (the AR tracker's room), drawn first for cameras that
    // show it.
    static constexpr std::string_view kCameraImageLayerName = "ARCameraImage";
    bool showsCameraImage = false;

    static constexpr float kEyeSeparation = 0.064f;  // metres between the eyes

    // The enabled camera on an active object tagged "MainCamera" (first enabled), or null.
    static Camera* main();

    // Whether this camera draws as a stereo pair: XR rendering is on with an eye texture, and
    // the camera is tagged "MainCamera".
    bool drawsStereo() const;
    // World -> camera for one eye, half the eye separation to the camera's left or right.
    Mat4 eyeViewMatrix(StereoEye eye) const;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 viewMatrix() const;        // world -> camera, unit scale
    Mat4 projectionMatrix() const;  // camera -> clip (z in [-1, 1])

    Ray screenPointToRay(const Vec3& screenPoint) const;
    Ray viewportPointToRay(const Vec3& viewportPoint) const;
    // x, y in pixels; z = distance in front of the camera along its forward axis.
    Vec3 worldToScreenPoint(const Vec3& world) const;
    Vec3 worldToViewportPoint(const Vec3& world) const;
    Vec3 screenToWorldPoint(const Vec3& screenPoint) const;
    Vec3 viewportToWorldPoint(const Vec3& viewportPoint) const;
    Vec3 screenToViewportPoint(const Vec3& screenPoint) const;
    Vec3 viewportToScreenPoint(const Vec3& viewportPoint) const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace hw
