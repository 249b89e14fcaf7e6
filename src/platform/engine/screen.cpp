/*
 * Stores the screen size, derives the orientation from it and raises sizeChanged last, so
 * listeners read the new values.
 */
#include "platform/engine/screen.h"

#include <algorithm>

namespace hw {

void Screen::setSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // A square counts as portrait. The flipped variant of the same kind is kept: LandscapeRight
    // stays LandscapeRight at 2340 x 1080.
    if (height_ >= width_) {
        if (orientation_ != ScreenOrientation::PortraitUpsideDown) {
            orientation_ = ScreenOrientation::Portrait;
        }
    } else if (orientation_ != ScreenOrientation::LandscapeRight) {
        orientation_ = ScreenOrientation::LandscapeLeft;
    }
    sizeChanged.invoke();
}

}  // namespace hw
