/*
 * Projects the points a window draws onto an axis and keeps the smallest and largest result. Mesh
 * bounds and UI rects are reduced to corner points that feed one shared running pair.
 */
#include "windows/window_extent.h"

#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <limits>

namespace hw::windows {

std::pair<float, float> extentAlong(const SceneObject& window, const Vec3& axis) {
    // Inverted on purpose: the first point sets both ends, and a window with no points returns
    // +infinity, -infinity, the case arrange tests for.
    float least = std::numeric_limits<float>::infinity();
    float greatest = -std::numeric_limits<float>::infinity();
    const auto take = [&](const Vec3& point) {
        const float d = glm::dot(point, axis);
        least = std::min(least, d);
        greatest = std::max(greatest, d);
    };
    for (const render::MeshRenderer* r : window.getComponentsInChildren<render::MeshRenderer>()) {
        const Vec3 lo = r->bounds().min();
        const Vec3 hi = r->bounds().max();
        for (int corner = 0; corner < 8; ++corner) {
            // Bits 0, 1 and 2 pick the high side on x, y and z: corner 5 (binary 101) gives hi.x,
            // lo.y, hi.z.
            take(
                Vec3(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z));
        }
    }
    for (const ui::Graphic* g : window.getComponentsInChildren<ui::Graphic>()) {
        if (!g->canvas()) continue;  // drawn only on a canvas
        const ui::Rect rect = g->rectTransform().rect();
        const Transform& t = g->transform();
        for (const Vec2& corner :
             {rect.min(), rect.max(), Vec2(rect.x, rect.max().y), Vec2(rect.max().x, rect.y)}) {
            take(t.transformPoint(Vec3(corner, 0)));
        }
    }
    return {least, greatest};
}

}  // namespace hw::windows
