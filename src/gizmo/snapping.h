#pragma once
// Grid snapping for the transform gizmo: a coordinate goes to the nearest point of a grid of
// step 1 / factor. Pure functions, any thread.
//
// The factor is 1 / step for a non-zero step and 100000 for a step of 0 (snapping to
// 0.00001, practically off). Snapping computes in double precision, so a float coordinate
// times the factor never leaves the range of the computation. A step that is no usable grid
// (not finite, or beyond kMaxGridStep) has the factor 0, which leaves coordinates as they are.

#include "platform/engine/math.h"

namespace hw::gizmo {

// The factor used while snapping is practically off (step 0).
inline constexpr float kSnapOffFactor = 100000;
// The largest usable grid step, metres.
inline constexpr float kMaxGridStep = 10000;

// Whether a step is a usable grid step (its sign does not matter).
bool usableGridStep(float step);

// The snap factor of a grid step (its magnitude: a negative step snaps like its positive).
float snapFactor(float step);

float snap(float value, float factor);
Vec3 snap(const Vec3& value, float factor);

}  // namespace hw::gizmo
