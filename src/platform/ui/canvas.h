#pragma once
// Canvas: the root of a UI. Graphics below a canvas object (down to the next canvas) belong
// to it and are drawn in hierarchy order, parents before children (the draw order).
//
// World space: the canvas is a panel in the scene; pixels become metres through the canvas
// object's scale; pointer rays come from `worldCamera` (the main camera when unset).
// Screen-space overlay: drawn over everything (over the AR camera image, for prompts); the
// canvas takes the screen's pixel space as its world space: each frame it places its own
// transform at the screen centre with a uniform scale of scaleFactor(), and its rect covers
// the screen. With a referencePixelSize the canvas is authored for that size and scaled to
// the real screen (matchWidthOrHeight: 0 follows the width, 1 the height, between them a
// logarithmic blend). An overlay canvas should be a root object.
//
// Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/render/draw_list.h"

#include <cstdint>
#include <vector>

namespace hw {
class Camera;
class Screen;
}  // namespace hw

namespace hw::text {
class GlyphCache;
}  // namespace hw::text

namespace hw::ui {

class Graphic;
class RectTransform;

// Page `index` of a glyph atlas as the renderer takes it (its id unique in the process).
render::GlyphPage glyphPage(const text::GlyphCache& glyphs, int index);

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Behaviour, public render::DrawListSource {
public:
    RenderMode renderMode = RenderMode::WorldSpace;
    Ref<Camera> worldCamera;
    int sortingOrder = 0;
    Vec2 referencePixelSize{0, 0};  // overlay only; zero = one canvas unit per pixel
    float matchWidthOrHeight = 0;

    // The outermost enabled canvas of this canvas's chain of parents (itself when none).
    Canvas* rootCanvas() const;
    bool isRootCanvas() const { return rootCanvas() == this; }
    // Camera pointer rays go through: worldCamera, else the main camera; null for overlays.
    Camera* eventCamera() const;
    // Canvas units per screen pixel inverse: screen pixels per canvas unit (overlay); 1 for
    // world-space canvases.
    float scaleFactor() const;

    // The active, enabled graphics of this canvas in draw order (not those of nested
    // canvases). The list is kept until the engine's structure changes (engine.h).
    const std::vector<Graphic*>& graphicsInDrawOrder() const;

    // Overlay canvases: places the transform and sizes the rect for the screen (UiService
    // calls it every frame; cheap when nothing changed).
    void layoutOverlay(const Screen& screen);
    // Root canvases: puts the anchored rects below it at their anchors, parents first
    // (UiService calls it every frame after layoutOverlay). The list of rects is kept until
    // the engine's structure changes.
    void layoutAnchors();

    // Drawing (canvas_drawing.cpp): the root canvas's render mode, sorting order and
    // position, and one batch per graphic of this canvas in draw order.
    Space drawSpace() const override;
    int drawSortingOrder() const override;
    Vec3 drawCentre() const override;
    void appendDrawList(render::DrawList& out) const override;
    void appendGlyphPages(std::vector<render::GlyphPage>& out, bool complete) const override;

    void onEnable() override;
    void onDisable() override;

private:
    mutable std::vector<Graphic*> graphics_;
    mutable std::uint64_t graphicsVersion_ = 0;  // the structure version graphics_ is of
    std::vector<RectTransform*> rects_;          // below this canvas, in hierarchy order
    std::uint64_t rectsVersion_ = 0;
};

// The canvas a UI element belongs to: the nearest enabled canvas on it or its parents.
Canvas* canvasOf(const SceneObject& object);

}  // namespace hw::ui
