#pragma once
// RectTransform: the rectangle of a UI element, a component beside the object's Transform.
//
// The rectangle lies in the object's local x/y plane: `sizeDelta` is its width and height in
// canvas units (pixels), `pivot` the point of it (0..1 on each axis, (0.5, 0.5) = centre)
// that sits at the Transform's local position. For a world-space canvas the metres per
// canvas unit come from the scale of the canvas object, as for any transform.
// The front of a rect faces -z: a camera looking along the object's +z sees it.
//
// Anchoring keeps a rect at a point of its parent's rect whatever that rect's size (an
// overlay canvas on a portrait or a landscape screen): `anchor` is that point (0..1 on each
// axis of the parent's rect, (0, 1) = its top-left corner) and `anchoredPosition` the offset
// in canvas units from it to this rect's pivot. The root canvas sets the local x and y of
// anchored rects below it every frame, before events and drawing. A rect with the default
// anchor (the parent's centre) and no anchored position is placed by its transform alone.
//
// Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <array>

namespace hw {
class Camera;
}

namespace hw::ui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(const Vec2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

class RectTransform : public Component {
public:
    Vec2 sizeDelta{100, 100};  // width, height in canvas units
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchor{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};

    float width() const { return sizeDelta.x; }
    float height() const { return sizeDelta.y; }
    // The rectangle in the object's local space (the pivot at the origin).
    Rect rect() const;
    // Whether the rect follows its anchor (an anchor or offset other than the defaults).
    bool anchored() const;
    // Puts an anchored rect at its anchor point of the parent's rect; nothing for other rects
    // or without a parent rect.
    void applyAnchor();
    // World corners: bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> worldCorners() const;

    // Where the ray through `screenPoint` of `camera` meets this rect's plane, in the rect's
    // local space; false when the ray runs parallel to the plane or meets it behind the
    // camera. A null camera means screen-overlay space (world = screen pixels).
    // `distance` (optional) receives the distance along the ray.
    bool screenPointToLocalPoint(const Vec2& screenPoint, const Camera* camera, Vec2& local,
                                 float* distance = nullptr) const;
    // The same for a pointer ray made once for many rects (pointerRay); `camera` says only
    // whether the ray is a camera's (a distance) or the overlay's (distance 0).
    bool rayToLocalPoint(const Ray& ray, const Camera* camera, Vec2& local,
                         float* distance = nullptr) const;
    // The ray screenPointToLocalPoint uses for `screenPoint`.
    static Ray pointerRay(const Vec2& screenPoint, const Camera* camera);
    // Whether the ray through `screenPoint` hits the rect in front of the camera.
    bool containsScreenPoint(const Vec2& screenPoint, const Camera* camera) const;
};

// The rect transform of `object`, or null.
RectTransform* rectTransformOf(const SceneObject& object);

}  // namespace hw::ui
