#pragma once
// Where a scene object is drawn on the screen, for input aimed at it: scenario taps on a
// named control and the monkey's presses of buttons, sliders and pages.
//
// Main thread; the object and camera are only read.

#include "platform/engine/camera.h"
#include "platform/engine/math.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

#include <optional>

namespace hw::app {

// The object's place on the screen in pixels (origin bottom left): the centre of a UI rect
// (overlay canvases are in screen pixels already), on a web view its page point `point`
// (0..1 from the top-left corner, the centre by default), else its position.
Vec2 screenPointOf(const SceneObject& object, const Camera& camera,
                   std::optional<Vec2> point = std::nullopt);

}  // namespace hw::app
