// How a canvas draws: its graphics in draw order become the batches of a render::DrawList,
// one per graphic (a text's glyphs one per atlas page they sit on, and its caret), which the
// renderer draws.
#include "platform/engine/transform.h"
#include "platform/render/material.h"
#include "platform/text/text_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_service.h"

#include <algorithm>

namespace hw::ui {

namespace {

// The width of a caret in em.
constexpr float kCaretWidth = 0.08f;

// A text's batches: its glyphs grouped by atlas page in the order the pages first appear
// (distance pages in the text's colour with its material or "UI/Text", colour pages as they
// are with only its alpha), then its caret.
void appendText(const Text& t, const Rect& rect, const Vec4& color, UiService& ui,
                render::DrawList& out) {
    text::TextSystem* system = ui.text();
    if (!system || (t.text.empty() && !t.caretX)) return;
    const text::TextBlock& block = t.block(*system);
    const Mat4 model = t.transform().localToWorldMatrix();
    const std::size_t first = out.size();
    for (const text::GlyphQuad& q : block.quads) {
        const render::GlyphPage page = glyphPage(system->glyphs(), q.page);
        auto batch = std::find_if(
            out.begin() + std::ptrdiff_t(first), out.end(),
            [&](const render::DrawBatch& b) { return b.glyphPage && b.glyphPage->id == page.id; });
        if (batch == out.end()) {
            render::DrawBatch b;
            b.model = model;
            b.glyphPage = page;
            b.material = b.glyphPage->rgba ? &ui.defaultMaterial()
                         : t.material      ? t.material.get()
                                           : &ui.textMaterial();
            out.push_back(std::move(b));
            batch = out.end() - 1;
        }
        const Vec4 c = batch->glyphPage->rgba ? Vec4(1, 1, 1, color.w) : color;
        batch->quads.push_back({q.min, q.max, q.uvMin, q.uvMax, c});
    }
    if (t.caretX && t.caretShown && !block.lines.empty()) {
        const text::TextLine& line = block.lines.front();
        const float width = std::max(1.0f, float(t.fontSize) * kCaretWidth);
        const float x = std::clamp(line.origin.x + *t.caretX - width * 0.5f, rect.x,
                                   rect.x + rect.width - width);
        render::DrawBatch caret;
        caret.model = model;
        caret.material = &ui.defaultMaterial();
        caret.quads.push_back({{x, line.origin.y + line.layout->descent},
                               {x + width, line.origin.y + line.layout->ascent},
                               Vec2(0),
                               Vec2(1),
                               color});
        out.push_back(std::move(caret));
    }
}

// One graphic's batch: its rect as a quad in its colour (canvas group alpha included), its
// material or the default one, and its own texture; texts as appendText draws them.
void appendGraphic(const Graphic& graphic, UiService& ui, render::DrawList& out) {
    const RectTransform* rt = rectTransformOf(graphic.gameObject());
    if (!rt) return;
    const Rect rect = rt->rect();
    const Vec4 color = graphic.drawColor().toVec4();
    if (color.w <= 0) return;
    if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        appendText(*text, rect, color, ui, out);
        return;
    }
    render::DrawBatch batch;
    batch.material = graphic.material ? graphic.material.get() : &ui.defaultMaterial();
    Vec2 uvMin(0), uvMax(1);
    if (const auto* raw = dynamic_cast<const RawImage*>(&graphic)) {
        batch.texture = raw->texture.get();
        uvMin = Vec2(raw->uvRect.x, raw->uvRect.y);
        uvMax = uvMin + Vec2(raw->uvRect.width, raw->uvRect.height);
    } else if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        batch.texture = image->sprite.get();
    }
    batch.quads.push_back({rect.min(), rect.max(), uvMin, uvMax, color});
    batch.model = graphic.transform().localToWorldMatrix();
    out.push_back(std::move(batch));
}

}  // namespace

render::GlyphPage glyphPage(const text::GlyphCache& glyphs, int index) {
    const text::AtlasPage& page = glyphs.pages()[std::size_t(index)];
    return {.id = glyphs.id() << 16 | std::uint64_t(index),
            .width = page.width,
            .height = page.height,
            .rgba = page.format == text::PixelFormat::Rgba,
            .pixels = page.pixels.data(),
            .version = page.version,
            .changes = page.changes};
}

render::DrawListSource::Space Canvas::drawSpace() const {
    return rootCanvas()->renderMode == RenderMode::WorldSpace ? Space::World : Space::ScreenOverlay;
}

int Canvas::drawSortingOrder() const {
    return rootCanvas()->sortingOrder;
}

Vec3 Canvas::drawCentre() const {
    return rootCanvas()->transform().position();
}

void Canvas::appendGlyphPages(std::vector<render::GlyphPage>& out, bool complete) const {
    text::TextSystem* system = UiService::of(engine()).text();
    if (!system) return;
    if (complete) {
        // The texts ask for their glyphs as they are laid out: laid out first, then waited for.
        for (const Graphic* g : graphicsInDrawOrder()) {
            if (const auto* t = dynamic_cast<const Text*>(g)) t->block(*system);
        }
        if (system->glyphs().pending() > 0) system->glyphs().collect(true);
    }
    const std::size_t count = system->glyphs().pages().size();
    if (count == 0) return;
    // Canvases share the process's atlas: listed by the first canvas already.
    const std::uint64_t first = glyphPage(system->glyphs(), 0).id;
    if (std::any_of(out.begin(), out.end(), [&](auto& p) { return p.id == first; })) return;
    for (std::size_t i = 0; i < count; ++i) out.push_back(glyphPage(system->glyphs(), int(i)));
}

void Canvas::appendDrawList(render::DrawList& out) const {
    UiService& ui = UiService::of(engine());
    for (const Graphic* g : graphicsInDrawOrder()) appendGraphic(*g, ui, out);
}

}  // namespace hw::ui
