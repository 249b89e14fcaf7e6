#pragma once
// DrawListPainter: draws a render::DrawList (the batches a UI canvas builds): each batch's
// quads as two triangles each, with the quad colour as the vertex colour, the batch's material
// and its texture (or glyph atlas page, kept in its own cache) in place of the material's
// _MainTex, in the batch's model space.
//
// Main thread, with the renderer's context current.

#include "platform/render/draw_list.h"
#include "platform/render/gl/glyph_page_cache.h"
#include "platform/render/gl/view_setup.h"

namespace hw::gl {

class GpuCache;
class ProgramLibrary;
class RenderState;

class DrawListPainter {
public:
    DrawListPainter(GpuCache& cache, ProgramLibrary& programs, RenderState& state)
        : cache_(cache), programs_(programs), state_(state) {}

    void draw(const render::DrawList& list, const ViewSetup& view);
    // Brings the pages' GPU copies up to date (each page once, however often it is listed).
    void uploadGlyphPages(const std::vector<render::GlyphPage>& pages);

    const GlyphPageCache& glyphPages() const { return glyphPages_; }

private:
    GpuCache& cache_;
    ProgramLibrary& programs_;
    RenderState& state_;
    GlyphPageCache glyphPages_;
};

}  // namespace hw::gl
