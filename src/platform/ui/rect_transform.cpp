/*
 * Computes a UI rectangle in its object's local plane and finds where pointer rays meet it. Size
 * and pivot give the local rect, from which corners, anchoring and hit tests follow. The hit tests
 * all end in rayToLocalPoint, which works on the infinite plane; only containsScreenPoint then
 * checks the rect's bounds.
 */
#include "platform/ui/rect_transform.h"

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/ui/register_module.h"

#include <cmath>
#include "platform/io/reflection.h"

namespace hw::ui {

void registerRectTransform(io::Registry& registry) {
    io::registerComponent<RectTransform>(registry, "RectTransform")
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("pivot", &RectTransform::pivot)
        .field("anchor", &RectTransform::anchor)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
}

Rect RectTransform::rect() const {
    return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
}

bool RectTransform::anchored() const {
    return anchor != Vec2(0.5f) || anchoredPosition != Vec2(0);
}

void RectTransform::applyAnchor() {
    if (!anchored()) return;
    Transform& t = transform();
    const Transform* parent = t.parent();
    const RectTransform* parentRect = parent ? rectTransformOf(parent->gameObject()) : nullptr;
    if (!parentRect) return;
    const Rect r = parentRect->rect();
    // The parent's local origin is its pivot, so its rect's minimum is the starting corner. For a
    // centred 200 by 100 parent, anchor (0, 1) and offset (10, -10) give (-100, -50) + (0, 100) +
    // (10, -10) = (-90, 40).
    const Vec2 p = r.min() + anchor * Vec2(r.width, r.height) + anchoredPosition;
    const Vec3 local = t.localPosition();
    // Keeps the local z, and skips the write when nothing moved, since this runs every frame.
    if (local.x != p.x || local.y != p.y) t.setLocalPosition(Vec3(p, local.z));
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    const Rect r = rect();
    const Transform& t = transform();
    return {t.transformPoint({r.x, r.y, 0}), t.transformPoint({r.x, r.y + r.height, 0}),
            t.transformPoint({r.x + r.width, r.y + r.height, 0}),
            t.transformPoint({r.x + r.width, r.y, 0})};
}

Ray RectTransform::pointerRay(const Vec2& screenPoint, const Camera* camera) {
    if (camera) return camera->screenPointToRay(Vec3(screenPoint, 0));
    // Overlay space: world units are screen pixels, looking along +z.
    return Ray{Vec3(screenPoint, -1e5f), Vec3(0, 0, 1)};
}

bool RectTransform::screenPointToLocalPoint(const Vec2& screenPoint, const Camera* camera,
                                            Vec2& local, float* distance) const {
    return rayToLocalPoint(pointerRay(screenPoint, camera), camera, local, distance);
}

bool RectTransform::rayToLocalPoint(const Ray& ray, const Camera* camera, Vec2& local,
                                    float* distance) const {
    const Transform& t = transform();
    const Vec3 normal = t.rotation() * Vec3(0, 0, 1);
    const float denom = glm::dot(normal, ray.direction);
    if (std::abs(denom) < 1e-8f) return false;
    // Distance along the ray to the plane: from z = -5 looking along +z, a plane at z = 3 gives 8.
    // The normal's sign cancels out, so a rect is met from behind as well as from the front.
    const float enter = glm::dot(normal, t.position() - ray.origin) / denom;
    if (!std::isfinite(enter) || enter < 0) return false;
    const Vec3 p = t.inverseTransformPoint(ray.getPoint(enter));
    local = Vec2(p.x, p.y);
    if (distance) *distance = camera ? enter : 0;
    return true;
}

bool RectTransform::containsScreenPoint(const Vec2& screenPoint, const Camera* camera) const {
    Vec2 local;
    // The bounds are inclusive, so a point exactly on the edge shared by two rects is inside both.
    return screenPointToLocalPoint(screenPoint, camera, local) && rect().contains(local);
}

RectTransform* rectTransformOf(const SceneObject& object) {
    return object.getComponent<RectTransform>();
}

}  // namespace hw::ui
