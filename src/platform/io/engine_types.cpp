// Registrations of the engine's own component types (the engine library cannot depend on
// the reflection; the transform is part of the object record).
#include "platform/engine/camera.h"
#include "platform/engine/xr_settings.h"
#include "platform/io/reflection.h"
#include "platform/io/register_module.h"

namespace hw::io {

// The strings are the names the registry knows these types, enum values and members by, so they
// are separate from the C++ names and a rename in code does not change them.
void registerEngineTypes(io::Registry& registry) {
    registerEnum<CameraClearFlags>(registry, "CameraClearFlags",
                                   {{"Skybox", CameraClearFlags::Skybox},
                                    {"SolidColor", CameraClearFlags::SolidColor},
                                    {"Depth", CameraClearFlags::Depth},
                                    {"Nothing", CameraClearFlags::Nothing}});
    // Camera members are registered by member pointer, with no setter in between.
    registerComponent<Camera>(registry, "Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("cullingMask", &Camera::cullingMask)
        .field("showsCameraImage", &Camera::showsCameraImage);
    // These two are registered as getter and setter pairs because the members behind them are
    // private, which also leaves each write to the setter.
    registerComponent<XRSettings>(registry, "XRSettings")
        .property("eyeTextureWidth", &XRSettings::eyeTextureWidth, &XRSettings::setEyeTextureWidth)
        .property("eyeTextureHeight", &XRSettings::eyeTextureHeight,
                  &XRSettings::setEyeTextureHeight);
}
}  // namespace hw::io
