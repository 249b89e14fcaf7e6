#pragma once
// DrawListPainter: draws a render::DrawList (the batches a UI canvas builds): each batch's
// quads as two triangles each, with the quad colour as the vertex colour, the batch's material
// and its texture (or glyph atlas page, kept in its own cache) in place of the material's
// _MainTex, in the batch's model space.
//
// The quads of each source's list stay on the GPU: a list whose quads are the same as the last
// time its source was drawn draws from the buffers already there (a still canvas sends nothing;
// its batches' matrices, materials and textures are set anew for every draw, so moving or
// retinting needs no upload). A source not drawn in a frame has its buffers released at the end
// of the next (endFrame).
//
// Main thread, with the renderer's context current.

#include "platform/render/draw_list.h"
#include "platform/render/gl/glyph_page_cache.h"
#include "platform/render/gl/internal/gpu_cache.h"
#include "platform/render/gl/view_setup.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace hw::gl {

class ProgramLibrary;
class RenderState;

class DrawListPainter {
public:
    DrawListPainter(GpuCache& cache, ProgramLibrary& programs, RenderState& state)
        : cache_(cache), programs_(programs), state_(state) {}
    ~DrawListPainter();
    DrawListPainter(const DrawListPainter&) = delete;
    DrawListPainter& operator=(const DrawListPainter&) = delete;

    // Draws the list of `source` (any address that names it while it lives).
    void draw(const void* source, const render::DrawList& list, const ViewSetup& view);
    // Releases the buffers of sources drawn in neither this frame nor the one before.
    void endFrame();
    // Brings the pages' GPU copies up to date (each page once, however often it is listed).
    void uploadGlyphPages(const std::vector<render::GlyphPage>& pages);

    const GlyphPageCache& glyphPages() const { return glyphPages_; }
    // Times a source's quads went to the GPU (they had changed, or were new).
    std::uint64_t geometryUploads() const { return geometryUploads_; }

private:
    // A source's quads as the GPU holds them: every drawn batch's, in order.
    struct KeptList {
        std::vector<render::DrawQuad> quads;
        std::vector<std::size_t> counts;  // quads of each drawn batch
        GpuMesh gpu;
        std::uint64_t frame = 0;  // the last frame it was drawn in
    };
    bool holds(const KeptList& kept, const render::DrawList& list) const;
    void keep(KeptList& kept, const render::DrawList& list);

    GpuCache& cache_;
    ProgramLibrary& programs_;
    RenderState& state_;
    GlyphPageCache glyphPages_;
    std::unordered_map<const void*, KeptList> kept_;
    std::uint64_t frame_ = 0;
    std::uint64_t geometryUploads_ = 0;
};

}  // namespace hw::gl
