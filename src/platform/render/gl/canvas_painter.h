#pragma once
// CanvasPainter: draws the graphics of a UI canvas (images, raw images, texts) in draw order,
// world-space canvases in the camera's view and overlay canvases in screen pixels.
//
// Each graphic draws its rect as a quad (texts as glyph quads) with its colour (canvas group
// alpha included) as the vertex colour, its material or the default UI material, and its own
// texture in place of the material's _MainTex. Texts use the glyph atlas of DejaVu Sans; when
// that font cannot be read, texts are skipped and the reason is logged once.
//
// Main thread, with the renderer's context current.

#include "platform/render/gl/view_setup.h"

#include <memory>
#include <optional>
#include <string>

namespace hw::render {
class Material;
}  // namespace hw::render
namespace hw::ui {
class Canvas;
class Graphic;
}  // namespace hw::ui

namespace hw::gl {

class GlyphAtlas;
class GpuCache;
class ProgramLibrary;
class RenderState;

class CanvasPainter {
public:
    CanvasPainter(GpuCache& cache, ProgramLibrary& programs, RenderState& state);
    ~CanvasPainter();

    void draw(const ui::Canvas& canvas, const ViewSetup& view);

private:
    void drawGraphic(const ui::Graphic& graphic, const ViewSetup& view);
    GlyphAtlas* atlas();

    GpuCache& cache_;
    ProgramLibrary& programs_;
    RenderState& state_;
    std::unique_ptr<render::Material> uiMaterial_;
    std::unique_ptr<render::Material> textMaterial_;
    std::unique_ptr<GlyphAtlas> atlas_;
    bool atlasFailed_ = false;
};

}  // namespace hw::gl
