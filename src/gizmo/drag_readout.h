#pragma once
// The numbers the gizmo's label shows during a drag: the way moved, the angle turned, the
// scale factor reached. Pure formatting, any thread.
//
// A move reads in metres with millimetre places ("Δx +0.512  Δy 0.000  Δz −0.250 m"), or,
// while the drag snaps to a grid, in whole grid steps with the step named
// ("Δx +2  Δy 0  Δz −1  × 0.25 m"). An angle reads in degrees with one place after the name
// of the axis it turns about, counted the right-handed way round that axis ("Y −15.0°"), a
// scale as a factor with two ("× 1.50").

#include "platform/engine/math.h"

#include <string>

namespace hw::gizmo {

// `way` in metres along the drag's axes; `gridStep` > 0 reads it in steps of that many metres.
std::string moveReadout(const Vec3& way, float gridStep);
std::string rotateReadout(char axis, float degrees);
std::string scaleReadout(float factor);

}  // namespace hw::gizmo
