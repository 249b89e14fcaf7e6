#pragma once
// Where a scene object is drawn, for input aimed at it: scenario taps on a named control, a
// camera looking at one, and the monkey's presses of buttons, sliders and pages.
//
// Main thread; the object and camera are only read.

#include "platform/engine/camera.h"
#include "platform/engine/math.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

#include <optional>

namespace hw::app {

// Where the object is drawn: the centre of a UI rect, on a web view its page point `point`
// (0..1 from the top-left corner, the centre by default), else its position. A `point` is
// also taken on the first web view below the object (the on-screen keyboard's page hangs
// under it); on an object without one it throws std::invalid_argument naming the object. In
// world space, except on a screen-space overlay, where it is in screen pixels and `overlay`
// is set.
Vec3 drawnPointOf(const SceneObject& object, std::optional<Vec2> point, bool& overlay);

// Where `local` (a point in the object's own space) is drawn on the screen in pixels: through
// the camera, or directly on a screen-space overlay, whose space is screen pixels.
Vec2 screenPointOfLocal(const SceneObject& object, const Camera& camera, const Vec3& local);

// The object's drawn point on the screen in pixels (origin bottom left).
Vec2 screenPointOf(const SceneObject& object, const Camera& camera,
                   std::optional<Vec2> point = std::nullopt);

}  // namespace hw::app
