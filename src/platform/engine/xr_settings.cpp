/*
 * Copies the stored eye size into the screen's XR state on enable, on a setter call while active
 * and on each screen size change.
 */
#include "platform/engine/xr_settings.h"

#include "platform/engine/engine.h"

#include <algorithm>

namespace hw {

void XRSettings::setEyeTextureWidth(int pixels) {
    eyeTextureWidth_ = std::max(pixels, 0);
    if (isActiveAndEnabled()) apply();
}

void XRSettings::setEyeTextureHeight(int pixels) {
    eyeTextureHeight_ = std::max(pixels, 0);
    if (isActiveAndEnabled()) apply();
}

void XRSettings::apply() {
    Screen& screen = engine().screen();
    screen.xr.enabled = true;
    // With both values 0, a 1920 x 1080 screen gives 960 x 1080; the floor of 1 keeps a tiny
    // screen from giving 0.
    screen.xr.eyeTextureWidth =
        eyeTextureWidth_ > 0 ? eyeTextureWidth_ : std::max(screen.width() / 2, 1);
    screen.xr.eyeTextureHeight =
        eyeTextureHeight_ > 0 ? eyeTextureHeight_ : std::max(screen.height(), 1);
}

void XRSettings::onEnable() {
    apply();
    sizeConnection_ = engine().screen().sizeChanged.subscribe([this] { apply(); });
}

void XRSettings::onDisable() {
    // The handler captures this, so it must not outlive the enabled period.
    sizeConnection_.disconnect();
    engine().screen().xr.enabled = false;
}

}  // namespace hw
