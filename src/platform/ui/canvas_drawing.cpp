// How a canvas draws: its graphics in draw order become the batches of a render::DrawList,
// one per graphic (texts laid out into glyph quads here), which the renderer draws.
#include "platform/engine/transform.h"
#include "platform/render/material.h"
#include "platform/ui/canvas.h"
#include "platform/ui/glyph_atlas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_service.h"

namespace hw::ui {

namespace {

// One graphic's batch: its rect as a quad (a text's glyphs as quads) in its colour (canvas
// group alpha included), its material or the default one, and its own texture.
void appendGraphic(const Graphic& graphic, UiService& ui, render::DrawList& out) {
    const RectTransform* rt = rectTransformOf(graphic.gameObject());
    if (!rt) return;
    const Rect rect = rt->rect();
    const Vec4 color = graphic.drawColor().toVec4();
    if (color.w <= 0) return;

    render::DrawBatch batch;
    batch.material = graphic.material.get();
    if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        GlyphAtlas* glyphs = ui.glyphAtlas();
        if (!glyphs || text->text.empty()) return;
        TextLayoutInput in{text->text, float(text->fontSize), text->alignment, text->wrap, rect};
        for (const GlyphQuad& q : layoutText(*glyphs, in)) {
            batch.quads.push_back({q.min, q.max, q.uvMin, q.uvMax, color});
        }
        batch.texture = &glyphs->texture();
        if (!batch.material) batch.material = &ui.textMaterial();
    } else {
        Vec2 uvMin(0), uvMax(1);
        if (const auto* raw = dynamic_cast<const RawImage*>(&graphic)) {
            batch.texture = raw->texture.get();
            uvMin = Vec2(raw->uvRect.x, raw->uvRect.y);
            uvMax = uvMin + Vec2(raw->uvRect.width, raw->uvRect.height);
        } else if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
            batch.texture = image->sprite.get();
        }
        batch.quads.push_back({rect.min(), rect.max(), uvMin, uvMax, color});
        if (!batch.material) batch.material = &ui.defaultMaterial();
    }
    if (batch.quads.empty()) return;
    batch.model = graphic.transform().localToWorldMatrix();
    out.push_back(std::move(batch));
}

}  // namespace

render::DrawListSource::Space Canvas::drawSpace() const {
    return rootCanvas()->renderMode == RenderMode::WorldSpace ? Space::World : Space::ScreenOverlay;
}

int Canvas::drawSortingOrder() const {
    return rootCanvas()->sortingOrder;
}

Vec3 Canvas::drawCentre() const {
    return rootCanvas()->transform().position();
}

void Canvas::appendDrawList(render::DrawList& out) const {
    UiService& ui = UiService::of(engine());
    for (const Graphic* g : graphicsInDrawOrder()) appendGraphic(*g, ui, out);
}

}  // namespace hw::ui
