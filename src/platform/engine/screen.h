#pragma once
// Screen size and orientation, the vertical-sync setting and XR settings.

#include "platform/engine/event.h"
#include "platform/engine/math.h"

#include <algorithm>

namespace hw {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Screen {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    ScreenOrientation orientation() const { return orientation_; }
    // Sets the size; the orientation follows (portrait when taller than wide).
    void setSize(int width, int height);
    Event<Screen> sizeChanged;

    // Frames between buffer swaps: 0 = vertical sync off.
    int vSyncCount = 1;
    float dpi = 326;

    struct XR {
        bool enabled = false;
        int eyeTextureWidth = 0;
        int eyeTextureHeight = 0;
    } xr;

    // The pixel size screen-space overlays lay themselves out for: one eye's picture while XR
    // is on (each eye then shows them whole, at the same place), else the screen.
    glm::ivec2 overlaySize() const {
        if (!xr.enabled) return {width_, height_};
        return {xr.eyeTextureWidth > 0 ? xr.eyeTextureWidth : std::max(width_ / 2, 1),
                xr.eyeTextureHeight > 0 ? xr.eyeTextureHeight : height_};
    }

private:
    int width_ = 1080;
    int height_ = 2340;
    ScreenOrientation orientation_ = ScreenOrientation::Portrait;
};

}  // namespace hw
