#include "gizmo/snapping.h"

#include <cmath>

namespace hw::gizmo {

bool usableGridStep(float step) {
    return std::isfinite(step) && std::fabs(step) <= kMaxGridStep;
}

float snapFactor(float step) {
    if (step == 0) return kSnapOffFactor;
    if (!usableGridStep(step)) return 0;
    return static_cast<float>(1.0 / std::fabs(static_cast<double>(step)));
}

float snap(float value, float factor) {
    if (!(factor > 0) || !std::isfinite(factor) || !std::isfinite(value)) return value;
    const double f = factor;
    const double snapped = std::round(static_cast<double>(value) * f) / f;
    // A step so large that the grid point rounds to nothing representable keeps the value.
    return std::isfinite(snapped) ? static_cast<float>(snapped) : value;
}

Vec3 snap(const Vec3& value, float factor) {
    return {snap(value.x, factor), snap(value.y, factor), snap(value.z, factor)};
}

}  // namespace hw::gizmo
