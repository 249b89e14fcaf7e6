/*
 * Turns each graphic of a canvas into a small stream of textured quads and draws it at once, in
 * the canvas's draw order. drawGraphic picks the geometry, texture and default material by the
 * graphic's type, then sets program, state, uniforms and textures before the stream is drawn.
 * Texts share one glyph atlas, which is loaded when the first text needs it.
 */
#include "platform/render/gl/canvas_painter.h"

#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/render/gl/glyph_atlas.h"
#include "platform/render/gl/gpu_cache.h"
#include "platform/render/gl/program_library.h"
#include "platform/render/gl/render_state.h"
#include "platform/render/gl/text_layout.h"
#include "platform/render/material.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <epoxy/gl.h>

namespace hw::gl {

namespace {

// Two triangles per quad, corners bottom left, top left, top right, bottom right (clockwise
// seen from the front, -z).
void appendQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Vec4& color,
                std::vector<GpuVertex>& vertices, std::vector<std::uint32_t>& indices) {
    // Indices count from the vertices already present, so the glyph quads of a text can share one
    // stream. The second quad starts at base 4 and uses 4, 5, 6 and 4, 6, 7.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const Vec2 corners[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    const Vec2 uvs[4] = {
        {uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
    for (int i = 0; i < 4; ++i) {
        GpuVertex v;
        v.position = Vec3(corners[i], 0);
        v.uv = uvs[i];
        v.color = color;
        vertices.push_back(v);
    }
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

CanvasPainter::CanvasPainter(GpuCache& cache, ProgramLibrary& programs, RenderState& state)
    : cache_(cache),
      programs_(programs),
      state_(state),
      uiMaterial_(render::Material::withShader("UI/Default")),
      textMaterial_(render::Material::withShader("UI/Text")) {}

CanvasPainter::~CanvasPainter() = default;

GlyphAtlas* CanvasPainter::atlas() {
    // The atlas is made on first use. A failure is remembered, so the font is not tried again and
    // the error is not logged for every text in every frame; callers then get null.
    if (!atlas_ && !atlasFailed_) {
        try {
            atlas_ = std::make_unique<GlyphAtlas>(GlyphAtlas::defaultFontFile());
        } catch (const std::exception& e) {
            atlasFailed_ = true;
            Debug::logError(std::string("UI texts are not drawn: ") + e.what());
        }
    }
    return atlas_.get();
}

void CanvasPainter::draw(const ui::Canvas& canvas, const ViewSetup& view) {
    for (const ui::Graphic* g : canvas.graphicsInDrawOrder()) drawGraphic(*g, view);
}

void CanvasPainter::drawGraphic(const ui::Graphic& graphic, const ViewSetup& view) {
    const ui::RectTransform* rt = ui::rectTransformOf(graphic.gameObject());
    if (!rt) return;
    const ui::Rect rect = rt->rect();
    const Vec4 color = graphic.drawColor().toVec4();
    // A fully transparent graphic ends here, before any text layout or GL work.
    if (color.w <= 0) return;

    std::vector<GpuVertex> vertices;
    std::vector<std::uint32_t> indices;
    const render::Texture* texture = nullptr;
    const render::Material* material = graphic.material.get();

    if (const auto* text = dynamic_cast<const ui::Text*>(&graphic)) {
        GlyphAtlas* glyphs = atlas();
        if (!glyphs || text->text.empty()) return;
        TextLayoutInput in{text->text, float(text->fontSize), text->alignment, text->wrap, rect};
        for (const GlyphQuad& q : layoutText(*glyphs, in)) {
            appendQuad(q.min, q.max, q.uvMin, q.uvMax, color, vertices, indices);
        }
        texture = &glyphs->texture();
        // The text material is only a fallback: a material set on the graphic takes precedence.
        if (!material) material = textMaterial_.get();
    } else {
        // Plain graphics and images use the full texture. A graphic that is neither a raw image
        // nor an image keeps a null texture and is drawn without one of its own.
        Vec2 uvMin(0), uvMax(1);
        if (const auto* raw = dynamic_cast<const ui::RawImage*>(&graphic)) {
            texture = raw->texture.get();
            uvMin = Vec2(raw->uvRect.x, raw->uvRect.y);
            // uvRect holds a corner and a size: x 0.25 with width 0.5 covers u from 0.25 to 0.75.
            uvMax = uvMin + Vec2(raw->uvRect.width, raw->uvRect.height);
        } else if (const auto* image = dynamic_cast<const ui::Image*>(&graphic)) {
            texture = image->sprite.get();
        }
        appendQuad(rect.min(), rect.max(), uvMin, uvMax, color, vertices, indices);
        if (!material) material = uiMaterial_.get();
    }
    // A text whose layout yields no glyph quads has nothing to draw.
    if (indices.empty()) return;

    const GlProgram& program = programs_.forShader(material->shader());
    program.use();
    state_.apply(material->shader());
    setDrawUniforms(program, view, graphic.transform().localToWorldMatrix());
    ProgramLibrary::bindMaterial(program, *material, cache_, texture, true);
    cache_.drawStream(vertices, indices);
}

}  // namespace hw::gl
