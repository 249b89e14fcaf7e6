#pragma once
// PlatformSelector: keeps a world-space object 1 m in front of the AR camera, for devices
// where the face-tracking camera and world content share one view.
//
// Enabled, it switches off the ARFaceManager on its own object, activates the world-space
// object and hooks the engine's before-render step; each frame just before rendering (after
// every update) it puts the object at the AR camera's position + forward, leaving its
// rotation alone. The AR camera is the camera of the ARSessionOrigin on its own object.
// Disabled, it switches the face manager off and unhooks. Main thread only; the placement
// runs in frame step 9, before rendering.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace hw::placement {

class PlatformSelector : public Behaviour {
public:
    // Distance of the world-space object in front of the camera, in metres.
    static constexpr float kDistance = 1.0f;

    Ref<SceneObject> worldSpaceObject() const { return m_WorldSpaceObject; }
    void setWorldSpaceObject(Ref<SceneObject> object) { m_WorldSpaceObject = std::move(object); }

    void onEnable() override;
    void onDisable() override;

private:
    friend struct PlatformSelectorFields;
    void switchFaceManagerOff();
    void beforeRender();

    Ref<SceneObject> m_WorldSpaceObject;
    Connection beforeRender_;
};

}  // namespace hw::placement
