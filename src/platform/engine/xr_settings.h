#pragma once
// XRSettings: a scene's head-mounted view. While this behaviour is enabled the engine's XR
// rendering is on (Screen::xr): the main camera is drawn as a left and a right eye side by
// side, and its pixel size is the eye texture's (camera.h). The eye texture is
// eyeTextureWidth x eyeTextureHeight pixels, or, where a value is 0, half the screen's width
// and the screen's height, kept in step when the screen changes size (a turned phone, a
// resized viewer window). Disabling it switches XR rendering off again.
//
// One per scene; the last one enabled holds the settings. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace hw {

class XRSettings : public Behaviour {
public:
    int eyeTextureWidth() const { return eyeTextureWidth_; }
    void setEyeTextureWidth(int pixels);
    int eyeTextureHeight() const { return eyeTextureHeight_; }
    void setEyeTextureHeight(int pixels);

    void onEnable() override;
    void onDisable() override;

private:
    void apply();

    int eyeTextureWidth_ = 0;
    int eyeTextureHeight_ = 0;
    Connection sizeConnection_;
};

}  // namespace hw
