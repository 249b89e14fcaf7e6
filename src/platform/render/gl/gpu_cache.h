#pragma once
// GpuCache: the GL copies of meshes and textures, made on first use and refreshed only when
// the asset's version changed, plus a stream buffer for geometry built every frame (lines,
// UI quads, text).
//
// Textures are uploaded straight from the Texture's own pixel buffer (glTexSubImage2D when
// the size is unchanged), so a page frame is copied once, into GL, and never on the CPU. Rows
// stay top first; the shaders flip v instead (see common.glsl). Bilinear textures are
// mipmapped: with the levels their producer built (Texture::mips(), a page frame's, made on
// the frame worker), else by glGenerateMipmap, which on a software rasteriser costs the main
// thread far more than the upload itself.
//
// Entries whose asset has been destroyed are released by sweep(), once per frame.
// Needs a current GL context; used on that context's thread.

#include "platform/engine/math.h"
#include "platform/engine/object.h"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace hw::render {
class Mesh;
class Texture;
}  // namespace hw::render

namespace hw::gl {

// The vertex layout of every program (attribute locations 0 to 4 in common.glsl).
struct GpuVertex {
    Vec3 position{0};
    Vec3 normal{0, 0, -1};
    Vec2 uv{0};
    Vec4 color{1};
    Vec3 smoothNormal{0, 0, -1};
};

struct GpuMesh {
    unsigned vao = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
};

struct TextureUploadStats {
    std::uint64_t uploads = 0;  // whole images (new size)
    std::uint64_t updates = 0;  // same-size refreshes
    std::uint64_t bytesUploaded = 0;
    std::uint64_t prebuiltMipmaps = 0;   // uploads with the texture's own smaller levels
    std::uint64_t generatedMipmaps = 0;  // uploads whose levels GL filtered
};

class GpuCache {
public:
    GpuCache();
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // The GL mesh, uploaded again when the mesh's version changed.
    const GpuMesh& mesh(const render::Mesh& mesh);
    // The GL texture name; null is the default texture (opaque white). Re-uploads when the
    // texture's version, size or sampling changed.
    unsigned texture(const render::Texture* texture);

    // Draws triangles from vertices built this frame.
    void drawStream(std::span<const GpuVertex> vertices, std::span<const std::uint32_t> indices);
    // Draws three vertices without attributes (the shader makes a screen-covering triangle).
    void drawFullScreenTriangle();
    // Draws GL_LINES from vertex pairs built this frame.
    void drawStreamLines(std::span<const GpuVertex> vertices);

    // Releases the GL objects of destroyed meshes and textures.
    void sweep();

    const TextureUploadStats& textureStats() const { return stats_; }

    // Vertices as the GL mesh holds them, with normals averaged over vertices that share a
    // position (for outlines). Exposed for tests.
    static std::vector<GpuVertex> vertexData(const render::Mesh& mesh);

private:
    struct MeshEntry {
        std::weak_ptr<ControlBlock> owner;
        std::uint64_t version = 0;
        GpuMesh gpu;
    };
    struct TextureEntry {
        std::weak_ptr<ControlBlock> owner;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        int filter = -1, wrap = -1;
        int levels = 0;  // smaller levels GL holds at the current size
        unsigned name = 0;
    };

    void upload(TextureEntry& entry, const render::Texture& texture);

    std::unordered_map<std::uint64_t, MeshEntry> meshes_;
    std::unordered_map<std::uint64_t, TextureEntry> textures_;
    unsigned white_ = 0;
    GpuMesh stream_;
    unsigned emptyVao_ = 0;
    TextureUploadStats stats_;
};

}  // namespace hw::gl
