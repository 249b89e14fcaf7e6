/*
 * Draws draw lists from geometry kept on the GPU per source, uploading again only when the quads
 * change. draw() compares the list with the source's kept copy, has keep() rebuild it if they
 * differ, then issues one draw per drawable batch out of one shared buffer. endFrame() advances
 * the frame count and frees what was not drawn lately. holds(), keep() and draw() must skip the
 * same batches, because they match them to the kept counts by position.
 */
#include "platform/render/gl/internal/draw_list_painter.h"

#include "platform/render/gl/internal/gpu_cache.h"
#include "platform/render/gl/internal/render_state.h"
#include "platform/render/gl/program_library.h"
#include "platform/render/material.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace hw::gl {

namespace {

// Two triangles per quad, corners bottom left, top left, top right, bottom right (clockwise
// seen from the front, -z).
void appendQuad(const render::DrawQuad& q, std::vector<GpuVertex>& vertices,
                std::vector<std::uint32_t>& indices) {
    // Indices count from the quad's first vertex: the second quad has base 4 and gets 4, 5, 6, 4,
    // 6, 7.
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

namespace {
bool drawn(const render::DrawBatch& batch) {
    return !batch.quads.empty() && batch.material;
}
}  // namespace

DrawListPainter::~DrawListPainter() {
    for (auto& [source, kept] : kept_) GpuCache::deleteGeometry(kept.gpu);
}

// Compares quads and their split into batches only. Material, texture and model matrix are read
// from the list at each draw, so changing those needs no upload.
bool DrawListPainter::holds(const KeptList& kept, const render::DrawList& list) const {
    std::size_t batch = 0, first = 0;
    for (const render::DrawBatch& b : list) {
        if (!drawn(b)) continue;
        const std::size_t n = b.quads.size();
        // Checked before the comparison below, which would otherwise read past the end of the kept
        // quads.
        if (batch == kept.counts.size() || kept.counts[batch] != n) return false;
        // Compares bytes, so 0 and -0 count as different; that costs an upload, not a wrong
        // picture.
        if (std::memcmp(&kept.quads[first], b.quads.data(), n * sizeof(render::DrawQuad)) != 0)
            return false;
        first += n;
        ++batch;
    }
    // Fails when the new list ran out before the kept one did.
    return batch == kept.counts.size();
}

void DrawListPainter::keep(KeptList& kept, const render::DrawList& list) {
    kept.quads.clear();
    kept.counts.clear();
    std::vector<GpuVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const render::DrawBatch& b : list) {
        if (!drawn(b)) continue;
        kept.counts.push_back(b.quads.size());
        kept.quads.insert(kept.quads.end(), b.quads.begin(), b.quads.end());
        for (const render::DrawQuad& q : b.quads) appendQuad(q, vertices, indices);
    }
    if (kept.gpu.vao == 0) kept.gpu = GpuCache::createGeometry();
    GpuCache::uploadGeometry(kept.gpu, vertices, indices);
    ++geometryUploads_;
}

void DrawListPainter::uploadGlyphPages(const std::vector<render::GlyphPage>& pages) {
    // Called for its upload; the returned texture is not needed yet.
    for (const render::GlyphPage& page : pages) glyphPages_.texture(page);
}

void DrawListPainter::draw(const void* source, const render::DrawList& list,
                           const ViewSetup& view) {
    // The source serves only as a key and is never dereferenced here; a new one gets an empty
    // entry, whose vao of 0 forces keep().
    KeptList& kept = kept_[source];
    kept.frame = frame_;
    if (kept.gpu.vao == 0 || !holds(kept, list)) keep(kept, list);
    std::size_t batch = 0, firstQuad = 0;
    for (const render::DrawBatch& b : list) {
        if (!drawn(b)) continue;
        const std::size_t quads = kept.counts[batch++];
        const render::Material& material = *b.material;
        const GlProgram& program = programs_.forShader(material.shader());
        program.use();
        state_.apply(material.shader());
        setDrawUniforms(program, view, b.model);
        const unsigned page = b.glyphPage ? glyphPages_.texture(*b.glyphPage) : 0;
        ProgramLibrary::bindMaterial(program, material, cache_, b.texture, true, page);
        // Six indices per quad: batches of 2 and 3 quads draw 12 indices from 0, then 18 from 12.
        GpuCache::drawGeometry(kept.gpu, firstQuad * 6, quads * 6);
        firstQuad += quads;
    }
}

void DrawListPainter::endFrame() {
    ++frame_;
    for (auto it = kept_.begin(); it != kept_.end();) {
        // A list last drawn in frame 10 survives the end of that frame (12 > 11) and is freed at
        // the end of frame 11 if it was not drawn again (12 > 12 fails).
        if (it->second.frame + 2 > frame_) {
            ++it;
            continue;
        }
        GpuCache::deleteGeometry(it->second.gpu);
        it = kept_.erase(it);
    }
}

}  // namespace hw::gl
