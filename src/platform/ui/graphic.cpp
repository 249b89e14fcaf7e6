/*
 * Combines an element's own colour, a fading tint and the canvas group alpha into the colour to
 * draw, and tests whether a screen point hits the element. setTransitionTint sets up a fade,
 * update advances it, and drawColor reads the current tint.
 */
#include "platform/ui/graphic.h"

#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/render/material.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_module.h"

namespace hw::ui {
namespace {

Color lerpColor(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
}  // namespace

void registerGraphic(io::Registry& registry) {
    io::registerComponent<Graphic>(registry, "Graphic")
        .field("color", &Graphic::color)
        .field("material", &Graphic::material)
        .field("raycastTarget", &Graphic::raycastTarget);
}

// Adds the component when it is missing, so even this const call can change the object.
RectTransform& Graphic::rectTransform() const {
    if (RectTransform* rt = rectTransformOf(gameObject())) return *rt;
    return gameObject().addComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return canvasOf(gameObject());
}

void Graphic::setTransitionTint(const Color& tint, float duration) {
    if (duration <= 0) {
        tint_ = tintFrom_ = tintTo_ = tint;
        tintDuration_ = tintElapsed_ = 0;
        return;
    }
    // Asking again for the current target leaves a running fade alone; restarting it on each
    // request would stretch it out.
    if (tint == tintTo_) return;
    // Starts from the tint shown now, so a fade that is interrupted halfway does not jump.
    tintFrom_ = tint_;
    tintTo_ = tint;
    tintDuration_ = duration;
    tintElapsed_ = 0;
}

Color Graphic::drawColor() const {
    Color c{color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
    c.a *= groups_.stateOf(gameObject()).alpha;
    return c;
}

bool Graphic::acceptsRaycasts() const {
    return raycastTarget && isActiveAndEnabled() && groups_.stateOf(gameObject()).blocksRaycasts;
}

bool Graphic::raycast(const Vec2& screenPoint, const Camera* camera) const {
    return acceptsRaycasts() && rectTransform().containsScreenPoint(screenPoint, camera);
}

void Graphic::awake() {
    if (!rectTransformOf(gameObject())) gameObject().addComponent<RectTransform>();
}

void Graphic::update() {
    // A zero duration marks that no fade is running. For example, a fade from 1 to 0.5 over 0.2 s
    // gives t = 0.5 and a tint of 0.75 after 0.1 s.
    if (tintDuration_ <= 0) return;
    tintElapsed_ += engine().time().unscaledDeltaTime;
    const float t = math::clamp01(tintElapsed_ / tintDuration_);
    tint_ = lerpColor(tintFrom_, tintTo_, t);
    if (t >= 1) tintDuration_ = 0;
}

}  // namespace hw::ui
