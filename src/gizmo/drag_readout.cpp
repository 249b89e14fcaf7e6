/*
 * Builds the text of the drag label. Moves and angles go through signedNumber, which rounds first
 * and picks the sign afterwards; a scale factor is printed directly, without a plus sign.
 */
#include "gizmo/drag_readout.h"

#include <cmath>
#include <cstdio>

namespace hw::gizmo {

namespace {

// A signed number with `places` decimals; a true minus sign, and no "-0".
std::string signedNumber(float v, int places) {
    const double scale = std::pow(10.0, places);
    double rounded = std::round(double(v) * scale) / scale;
    // Rounding came first, so -0.0004 at three places is already zero here and reads 0.000 without
    // a sign. NaN and infinity read as zero too.
    if (rounded == 0 || !std::isfinite(rounded)) rounded = 0;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", places, std::fabs(rounded));
    if (rounded > 0) return std::string("+") + digits;
    if (rounded < 0) return std::string("\u2212") + digits;
    return digits;
}

}  // namespace

std::string moveReadout(const Vec3& way, float gridStep) {
    static const char* const names[] = {"\u0394x ", "  \u0394y ", "  \u0394z "};
    std::string text;
    const bool grid = gridStep > 0 && std::isfinite(gridStep);
    for (int k = 0; k < 3; ++k) {
        text += names[k];
        // On a grid of 0.25 m, a way of 0.5 m reads +2.
        text += grid ? signedNumber(std::round(way[k] / gridStep), 0) : signedNumber(way[k], 3);
    }
    if (!grid) return text + " m";
    char step[32];
    std::snprintf(step, sizeof step, "%g", double(gridStep));
    return text + "  \u00d7 " + step + " m";
}

std::string rotateReadout(char axis, float degrees) {
    return std::string(1, axis) + " " + signedNumber(degrees, 1) + "\u00b0";
}

std::string scaleReadout(float factor) {
    char digits[32];
    // A factor that is not finite reads as 1.00, which means no change.
    std::snprintf(digits, sizeof digits, "%.2f", std::isfinite(factor) ? double(factor) : 1.0);
    return std::string("\u00d7 ") + digits;
}

}  // namespace hw::gizmo
