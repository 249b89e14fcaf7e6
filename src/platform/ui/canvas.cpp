/*
 * Gathers the graphics and rects below a canvas, fits overlay canvases to the screen and finds
 * canvases along the parent chain. The two gathered lists are each kept with the structure version
 * they were built for and rebuilt when the engine's differs. Enabling registers the canvas with
 * the UI service and the render world and lays it out at once; disabling takes both registrations
 * back.
 */
#include "platform/ui/canvas.h"

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/render/render_world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_module.h"
#include "platform/ui/ui_service.h"

#include <cmath>
#include "platform/io/reflection.h"

namespace hw::ui {
namespace {

Canvas* enabledCanvasOn(const SceneObject& object) {
    for (Canvas* c : object.getComponents<Canvas>()) {
        if (c->enabled()) return c;
    }
    return nullptr;
}

// Walks depth first, adding an object's graphics before its children's, which yields the draw
// order. An inactive object ends its whole branch.
void collectGraphics(const SceneObject& object, const Canvas& canvas, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy()) return;
    // The comparison with `canvas` lets the walk pass its own starting object, which carries that
    // very canvas.
    if (Canvas* own = enabledCanvasOn(object); own && own != &canvas) return;  // nested canvas
    for (Graphic* g : object.getComponents<Graphic>()) {
        if (g->isActiveAndEnabled()) out.push_back(g);
    }
    for (Transform* child : object.transform().children()) {
        collectGraphics(child->gameObject(), canvas, out);
    }
}
// Unlike collectGraphics this goes on through nested canvases: layoutAnchors does nothing for
// those, so the root has to place their rects too.
void collectRects(const SceneObject& object, std::vector<RectTransform*>& out) {
    if (!object.activeInHierarchy()) return;
    if (RectTransform* rt = rectTransformOf(object)) out.push_back(rt);
    for (Transform* child : object.transform().children()) collectRects(child->gameObject(), out);
}
}  // namespace

void registerCanvas(io::Registry& registry) {
    io::registerEnum<RenderMode>(registry, "RenderMode",
                                 {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                  {"WorldSpace", RenderMode::WorldSpace}});
    io::registerComponent<Canvas>(registry, "Canvas")
        .field("renderMode", &Canvas::renderMode)
        .field("worldCamera", &Canvas::worldCamera)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("referencePixelSize", &Canvas::referencePixelSize)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

Canvas* canvasOf(const SceneObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (Canvas* c = enabledCanvasOn(t->gameObject())) return c;
    }
    return nullptr;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The walk does not stop at the first match; each enabled canvas further up replaces the last,
    // leaving the outermost.
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (Canvas* c = enabledCanvasOn(t->gameObject())) root = c;
    }
    return root;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    // The root decides for the whole tree, so a nested canvas's own renderMode and worldCamera
    // have no effect here.
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* c = root->worldCamera.get()) return c;
    return Camera::main();
}

float Canvas::scaleFactor() const {
    if (renderMode != RenderMode::ScreenSpaceOverlay) return 1;
    // Falling back to 1 also keeps zero or negative sizes out of the division and logarithms
    // below.
    if (referencePixelSize.x <= 0 || referencePixelSize.y <= 0) return 1;
    const glm::ivec2 screen = engine().screen().overlaySize();
    if (screen.x <= 0 || screen.y <= 0) return 1;
    const float logWidth = std::log2(float(screen.x) / referencePixelSize.x);
    const float logHeight = std::log2(float(screen.y) / referencePixelSize.y);
    const float match = math::clamp01(matchWidthOrHeight);
    // Blending the logarithms mixes the two ratios geometrically. A 1600x600 screen with an
    // 800x600 reference has ratios 2 and 1, so logarithms 1 and 0: match 0 gives 2, match 1 gives
    // 1, and 0.5 gives about 1.41 rather than 1.5.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

const std::vector<Graphic*>& Canvas::graphicsInDrawOrder() const {
    const std::uint64_t version = engine().structureVersion();
    if (graphicsVersion_ != version) {
        graphics_.clear();
        collectGraphics(gameObject(), *this, graphics_);
        graphicsVersion_ = version;
    }
    return graphics_;
}

void Canvas::layoutOverlay(const Screen& screen) {
    if (renderMode != RenderMode::ScreenSpaceOverlay || !isActiveAndEnabled() || !isRootCanvas()) {
        return;
    }
    RectTransform* rt = rectTransformOf(gameObject());
    if (!rt) rt = &gameObject().addComponent<RectTransform>();
    const float s = scaleFactor();
    const Vec2 pixels(screen.overlaySize());
    // The rect is in canvas units and the transform's scale brings it back to pixels: at scale 2 a
    // 1600x600 screen gets an 800x300 rect.
    const Vec2 size = pixels / s;
    if (rt->sizeDelta != size) rt->sizeDelta = size;
    // The position set below is the screen's centre, so the pivot has to be the rect's middle for
    // the rect to cover the screen.
    rt->pivot = Vec2(0.5f);
    Transform& t = transform();
    const Vec3 centre(pixels * 0.5f, 0);
    if (t.position() != centre) t.setPosition(centre);
    if (t.rotation() != math::identity()) t.setRotation(math::identity());
    if (t.localScale() != Vec3(s)) t.setLocalScale(Vec3(s));
}

void Canvas::layoutAnchors() {
    if (!isActiveAndEnabled() || !isRootCanvas()) return;
    const std::uint64_t version = engine().structureVersion();
    if (rectsVersion_ != version) {
        rects_.clear();
        for (Transform* child : transform().children()) collectRects(child->gameObject(), rects_);
        rectsVersion_ = version;
    }
    // Applied on every call, even with an unchanged list, because a rect can change size without a
    // change of structure.
    for (RectTransform* rt : rects_) rt->applyAnchor();
}

void Canvas::onEnable() {
    // World-space canvases get their rect here; layoutOverlay adds a missing one only for overlay
    // roots.
    if (!rectTransformOf(gameObject())) gameObject().addComponent<RectTransform>();
    UiService::of(engine()).add(*this);
    render::RenderWorld::of(engine()).add(*this, render::RenderWorld::Kind::Canvas);
    // The overlay comes first, so that the anchors are applied against a root rect that already
    // fits the screen.
    layoutOverlay(engine().screen());
    layoutAnchors();
}

void Canvas::onDisable() {
    UiService::of(engine()).remove(*this);
    render::RenderWorld::of(engine()).remove(*this);
}

}  // namespace hw::ui
