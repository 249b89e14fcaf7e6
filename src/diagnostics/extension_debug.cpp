/*
 * Breaks boxes and box casts down into line segments, all sent through one helper. Calls that take
 * a centre, half extents and orientation build a Box first; the cast calls also shift that centre
 * along the normalised direction. Box in turn uses RotatePointAroundPivot to turn its corners, so
 * changing that formula changes the oriented boxes drawn here.
 */
#include "diagnostics/extension_debug.h"

#include "platform/render/debug_lines.h"

namespace hw::diagnostics {
namespace {

// The one place that sets duration 0 and depth testing, so a change here reaches every edge and
// sweep line.
void line(const Vec3& from, const Vec3& to, const Color& color) {
    render::Debug::drawLine(from, to, color, 0, true);
}

}  // namespace

void ExtensionDebug::DrawBox(const Box& box, const Color& color) {
    line(box.frontTopLeft(), box.frontTopRight(), color);
    line(box.frontTopRight(), box.frontBottomRight(), color);
    line(box.frontBottomRight(), box.frontBottomLeft(), color);
    line(box.frontBottomLeft(), box.frontTopLeft(), color);

    line(box.backTopLeft(), box.backTopRight(), color);
    line(box.backTopRight(), box.backBottomRight(), color);
    line(box.backBottomRight(), box.backBottomLeft(), color);
    line(box.backBottomLeft(), box.backTopLeft(), color);

    line(box.frontTopLeft(), box.backTopLeft(), color);
    line(box.frontTopRight(), box.backTopRight(), color);
    line(box.frontBottomRight(), box.backBottomRight(), color);
    line(box.frontBottomLeft(), box.backBottomLeft(), color);
}

void ExtensionDebug::DrawBox(const Vec3& origin, const Vec3& halfExtents, const Quat& orientation,
                             const Color& color) {
    DrawBox(Box(origin, halfExtents, orientation), color);
}

Vec3 ExtensionDebug::CastCenterOnCollision(const Vec3& origin, const Vec3& direction,
                                           float hitInfoDistance) {
    // Normalising makes the direction's length irrelevant: from origin zero, direction (0, 0, 2)
    // and distance 3 give (0, 0, 3).
    return origin + math::normalize(direction) * hitInfoDistance;
}

void ExtensionDebug::DrawBoxCastOnHit(const Vec3& origin, const Vec3& halfExtents,
                                      const Quat& orientation, const Vec3& direction,
                                      float hitInfoDistance, const Color& color) {
    DrawBox(CastCenterOnCollision(origin, direction, hitInfoDistance), halfExtents, orientation,
            color);
}

void ExtensionDebug::DrawBoxCastBox(const Vec3& origin, const Vec3& halfExtents,
                                    const Quat& orientation, const Vec3& direction, float distance,
                                    const Color& color) {
    // Both boxes share extents and orientation, so the end box is the start box moved by this
    // step, and each sweep line runs parallel to it.
    const Vec3 step = math::normalize(direction) * distance;
    const Box start(origin, halfExtents, orientation);
    const Box end(origin + step, halfExtents, orientation);

    line(start.backBottomLeft(), end.backBottomLeft(), color);
    line(start.backBottomRight(), end.backBottomRight(), color);
    line(start.backTopLeft(), end.backTopLeft(), color);
    line(start.backTopRight(), end.backTopRight(), color);
    line(start.frontTopLeft(), end.frontTopLeft(), color);
    line(start.frontTopRight(), end.frontTopRight(), color);
    line(start.frontBottomLeft(), end.frontBottomLeft(), color);
    line(start.frontBottomRight(), end.frontBottomRight(), color);

    DrawBox(start, color);
    DrawBox(end, color);
}

Vec3 ExtensionDebug::RotatePointAroundPivot(const Vec3& point, const Vec3& pivot,
                                            const Quat& rotation) {
    // The rotation acts on the offset from the pivot, which is then added back: point (2, 0, 0)
    // turned half round y about (1, 0, 0) lands at zero.
    return pivot + rotation * (point - pivot);
}

}  // namespace hw::diagnostics
