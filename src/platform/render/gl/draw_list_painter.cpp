#include "platform/render/gl/draw_list_painter.h"

#include "platform/render/gl/gpu_cache.h"
#include "platform/render/gl/program_library.h"
#include "platform/render/gl/render_state.h"
#include "platform/render/material.h"

#include <cstdint>
#include <vector>

namespace hw::gl {

namespace {

// Two triangles per quad, corners bottom left, top left, top right, bottom right (clockwise
// seen from the front, -z).
void appendQuad(const render::DrawQuad& q, std::vector<GpuVertex>& vertices,
                std::vector<std::uint32_t>& indices) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const Vec2 corners[4] = {
        {q.min.x, q.min.y}, {q.min.x, q.max.y}, {q.max.x, q.max.y}, {q.max.x, q.min.y}};
    const Vec2 uvs[4] = {{q.uvMin.x, q.uvMin.y},
                         {q.uvMin.x, q.uvMax.y},
                         {q.uvMax.x, q.uvMax.y},
                         {q.uvMax.x, q.uvMin.y}};
    for (int i = 0; i < 4; ++i) {
        GpuVertex v;
        v.position = Vec3(corners[i], 0);
        v.uv = uvs[i];
        v.color = q.color;
        vertices.push_back(v);
    }
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

void DrawListPainter::uploadGlyphPages(const std::vector<render::GlyphPage>& pages) {
    for (const render::GlyphPage& page : pages) glyphPages_.texture(page);
}

void DrawListPainter::draw(const render::DrawList& list, const ViewSetup& view) {
    for (const render::DrawBatch& batch : list) {
        if (batch.quads.empty() || !batch.material) continue;
        std::vector<GpuVertex> vertices;
        std::vector<std::uint32_t> indices;
        for (const render::DrawQuad& q : batch.quads) appendQuad(q, vertices, indices);
        const render::Material& material = *batch.material;
        const GlProgram& program = programs_.forShader(material.shader());
        program.use();
        state_.apply(material.shader());
        setDrawUniforms(program, view, batch.model);
        const unsigned page = batch.glyphPage ? glyphPages_.texture(*batch.glyphPage) : 0;
        ProgramLibrary::bindMaterial(program, material, cache_, batch.texture, true, page);
        cache_.drawStream(vertices, indices);
    }
}

}  // namespace hw::gl
