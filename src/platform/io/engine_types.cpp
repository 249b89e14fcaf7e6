// Registrations of the engine's own component types (the engine library cannot depend on
// the reflection; the transform is part of the object record).
#include "platform/engine/camera.h"
#include "platform/engine/xr_settings.h"
#include "platform/io/reflection.h"

namespace hw::io {
namespace {

// These strings are what scene data holds, so renaming one breaks existing data. An enumerator
// left out here would be written as its number by writeEnum.
const auto clearFlags = registerEnum<CameraClearFlags>(
    "CameraClearFlags", {{"Skybox", CameraClearFlags::Skybox},
                         {"SolidColor", CameraClearFlags::SolidColor},
                         {"Depth", CameraClearFlags::Depth},
                         {"Nothing", CameraClearFlags::Nothing}});

// Each field is bound straight to a data member, so loading a value runs no Camera code. The key
// must match the one in the data, because readFields fails on a key it does not know.
const auto camera = registerComponent<Camera>("Camera")
                        .field("fieldOfView", &Camera::fieldOfView)
                        .field("nearClipPlane", &Camera::nearClipPlane)
                        .field("farClipPlane", &Camera::farClipPlane)
                        .field("depth", &Camera::depth)
                        .field("clearFlags", &Camera::clearFlags)
                        .field("backgroundColor", &Camera::backgroundColor)
                        .field("cullingMask", &Camera::cullingMask)
                        .field("showsCameraImage", &Camera::showsCameraImage);

// Bound through the setters and not the members, so a loaded negative size is clamped to 0 and a
// change on an active component reaches the screen at once.
const auto xr =
    registerComponent<XRSettings>("XRSettings")
        .property("eyeTextureWidth", &XRSettings::eyeTextureWidth, &XRSettings::setEyeTextureWidth)
        .property("eyeTextureHeight", &XRSettings::eyeTextureHeight,
                  &XRSettings::setEyeTextureHeight);

}  // namespace
}  // namespace hw::io
