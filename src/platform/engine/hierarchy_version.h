#pragma once
// The hierarchy version: increases each time any object changes its parent, its place among its
// siblings or its scene, so a consumer that keeps objects in scene order (the render world) can
// tell in one load that the order still holds. Main thread only.

#include <cstdint>

namespace hw {

std::uint64_t hierarchyVersion();

namespace detail {
// Called by Transform and Engine wherever a parent, a sibling list or a scene's roots change.
void hierarchyChanged();
}  // namespace detail

}  // namespace hw
