#pragma once
// Graphic: the base of every drawn UI element (Image, RawImage, Text). A graphic needs a
// RectTransform on its object (added at awake when missing) and belongs to the nearest
// canvas above it.
//
// Colour: `color` is the element's own colour; selectables tint it through
// setTransitionTint (a multiplier that fades, so hover and press feedback never overwrites
// what code set); canvas groups multiply the alpha. drawColor() is the product.
//
// Raycasts: a graphic with raycastTarget set, active and enabled, whose canvas groups block
// raycasts, is hit where the pointer ray meets its rect (GraphicRaycaster).
//
// Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/ui/canvas_group.h"

namespace hw::render {
class Material;
}  // namespace hw::render

namespace hw {
class Camera;
}  // namespace hw

namespace hw::ui {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    Ref<render::Material> material;  // null: the default UI material
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    Canvas* canvas() const;

    // Colour multiplier of selectable feedback; fades over `duration` seconds of unscaled
    // time (0: at once).
    void setTransitionTint(const Color& tint, float duration);
    Color transitionTint() const { return tint_; }
    // color x transition tint, alpha x canvas group alphas.
    Color drawColor() const;

    // A raycast target, active and enabled, under no canvas group that lets rays through.
    bool acceptsRaycasts() const;
    // acceptsRaycasts() and the ray through `screenPoint` of `camera` meets the rect.
    bool raycast(const Vec2& screenPoint, const Camera* camera) const;

    void awake() override;
    void update() override;

private:
    Color tint_ = Color::white();
    Color tintFrom_ = Color::white();
    Color tintTo_ = Color::white();
    float tintDuration_ = 0;
    float tintElapsed_ = 0;
    mutable CanvasGroupLookup groups_;
};

}  // namespace hw::ui
