#pragma once
// DrawListPainter: draws a render::DrawList (the batches a UI canvas builds): each batch's
// quads as two triangles each, with the quad colour as the vertex colour, the batch's material
// and its texture in place of the material's _MainTex, in the batch's model space.
//
// Main thread, with the renderer's context current.

#include "platform/render/draw_list.h"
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

private:
    GpuCache& cache_;
    ProgramLibrary& programs_;
    RenderState& state_;
};

}  // namespace hw::gl
