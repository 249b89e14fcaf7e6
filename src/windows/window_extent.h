#pragma once
// How far what a window shows reaches along a direction: its meshes (the page, the keyboard
// hanging under it) and its UI rects, measured in world space.

#include "platform/engine/math.h"

#include <utility>

namespace hw {
class SceneObject;
}

namespace hw::windows {

// The least and greatest dot(point, axis) over every drawn point of `window`; the first is
// greater than the second when the window shows nothing.
std::pair<float, float> extentAlong(const SceneObject& window, const Vec3& axis);

}  // namespace hw::windows
