#pragma once
// ExtensionDebug: draws oriented boxes and box casts with the engine's debug lines, so a box
// cast can be seen while developing: the box where the cast starts, the box where it ends or
// hit, and the lines its corners sweep between them.
//
//   const auto hit = PhysicsWorld::setUp(engine).boxCast(from, half, dir, rot, range, mask, q);
//   ExtensionDebug::DrawBoxCastBox(from, half, rot, dir, hit ? hit->distance : range, color);
//
// Every line is a Debug::drawLine shown for one frame with depth testing, in the call's
// colour; without the engine's DebugLines service nothing is drawn. DrawBox draws 12 lines,
// DrawBoxCastBox 32. Boxes are stack values: the calls allocate nothing of their own.
// Stateless; main thread (the debug lines belong to the current engine). Lines drawn before
// the frame renders (frame step 9) show in that frame, later ones in the next.

#include "diagnostics/box.h"
#include "platform/engine/math.h"

namespace hw::diagnostics {

class ExtensionDebug {
public:
    using Box = diagnostics::Box;

    ExtensionDebug() = delete;

    // The 12 edges: the front face, the back face (each round from the top left), then the
    // four edges from front to back.
    static void DrawBox(const Box& box, const Color& color);
    static void DrawBox(const Vec3& origin, const Vec3& halfExtents, const Quat& orientation,
                        const Color& color);

    // The box centre at the moment of a hit: origin + normalised(direction) × distance.
    static Vec3 CastCenterOnCollision(const Vec3& origin, const Vec3& direction,
                                      float hitInfoDistance);
    // The box at the hit.
    static void DrawBoxCastOnHit(const Vec3& origin, const Vec3& halfExtents,
                                 const Quat& orientation, const Vec3& direction,
                                 float hitInfoDistance, const Color& color);
    // The sweep: 8 lines from each start corner to the same end corner, then the start box
    // and the end box (origin + normalised direction × distance). A direction of length
    // 0.00001 or less counts as none, so both boxes coincide.
    static void DrawBoxCastBox(const Vec3& origin, const Vec3& halfExtents, const Quat& orientation,
                               const Vec3& direction, float distance, const Color& color);

    // pivot + rotation × (point − pivot).
    static Vec3 RotatePointAroundPivot(const Vec3& point, const Vec3& pivot, const Quat& rotation);
};

}  // namespace hw::diagnostics
