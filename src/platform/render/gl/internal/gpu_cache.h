#pragma once
// GpuCache: the GL copies of meshes and textures, made on first use and refreshed only when
// the asset's version changed, plus a stream buffer for geometry built every frame (lines,
// UI quads, text) and one for the placements of instanced draws.
//
// Textures are uploaded straight from the Texture's own pixel buffer (glTexSubImage2D when
// the size is unchanged), so a page frame is copied once, into GL, and never on the CPU. Rows
// stay top first; the shaders flip v instead (see common.glsl). Bilinear textures are
// mipmapped: with the levels their producer built (Texture::mips(), a page frame's, made on
// the frame worker), else by glGenerateMipmap, which on a software rasteriser costs the main
// thread far more than the upload itself.
//
// Streaming textures (bilinear, with their producer's levels: web page frames) are uploaded
// by the texture upload thread when there is one (TextureUploader), after their first image:
// such a texture has two GL images, the front one drawn and the back one filled by the
// worker; the front and back swap at the first texture() call after the upload's fence has
// passed, or at currentTexture(), which waits for that fence. The renderer hands changed
// textures over early in the frame (texture(), which neither copies nor waits) and asks for
// the current ones before it draws, so the worker uploads while the frame's behaviours run
// and a frame shows the newest image its texture had. One upload per texture is in flight;
// frames that arrive meanwhile replace each other, and only the newest is uploaded next. The
// worker reads a lease of the image (Texture::leaseImage), so a producer's returned buffer is
// never one being read. Any other change (a texture edited in place, point filtered, or
// without levels) waits for its texture's upload in flight and is uploaded here, as before.
//
// Entries whose asset has been destroyed are released by sweep(), once per frame; the GL
// images of one whose upload is in flight wait until the worker is done with them.
// Needs a current GL context; used on that context's thread. Destroying the cache stops the
// upload thread first.

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/render/gl/internal/texture_image_upload.h"
#include "platform/render/gl/view_setup.h"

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
    std::uint64_t streamed = 0;          // images uploaded by the upload thread
};

class TextureUploader;
class UploadJob;

class GpuCache {
public:
    // Without an uploader every texture is uploaded on the calling thread.
    explicit GpuCache(std::unique_ptr<TextureUploader> uploader = nullptr);
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // The GL mesh, uploaded again when the mesh's version changed.
    const GpuMesh& mesh(const render::Mesh& mesh);
    // The GL texture name; null is the default texture (opaque white). Re-uploads when the
    // texture's version, size or sampling changed.
    unsigned texture(const render::Texture* texture);
    // As texture(), but the name returned holds the texture's image as it is now: waits for
    // the upload in flight (and for that of a newer image that came meanwhile). Called for
    // every drawn texture before a frame's first draw, so a frame never shows an image older
    // than the newest one its texture had when the frame began.
    unsigned currentTexture(const render::Texture* texture);
    bool uploadsOnWorker() const { return uploader_ != nullptr; }
    // The version of the texture's image that draws show now; 0 before its first upload.
    std::uint64_t drawnVersion(const render::Texture& texture) const;

    // Geometry that a caller keeps on the GPU from frame to frame (a canvas's quads): made
    // empty, filled again whenever the caller's data changed, drawn by index range, and
    // deleted by the caller.
    static GpuMesh createGeometry();
    static void deleteGeometry(GpuMesh& geometry);
    static void uploadGeometry(GpuMesh& geometry, std::span<const GpuVertex> vertices,
                               std::span<const std::uint32_t> indices);
    static void drawGeometry(const GpuMesh& geometry, std::size_t firstIndex, std::size_t count);

    // Draws the mesh once for each placement, in their order, in one draw call (instanced).
    void drawInstances(const GpuMesh& mesh, std::span<const ObjectPlacement> placements);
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
        std::uint64_t version = 0;  // of the front image; 0 before the first upload
        GlTextureImage front;       // drawn
        GlTextureImage back;        // streaming textures: filled by the upload thread
        std::shared_ptr<UploadJob> pending;
        std::uint64_t pendingVersion = 0;
    };
    // GL images of a destroyed texture, deleted once the worker is done with them.
    struct Retired {
        std::shared_ptr<UploadJob> job;
        unsigned names[2];
    };

    bool streams(const TextureEntry& entry, const render::Texture& texture) const;
    void upload(TextureEntry& entry, const render::Texture& texture);
    void stream(TextureEntry& entry, const render::Texture& texture);
    // Swaps the pending upload's image in once it is drawable (with `wait`, waits for it).
    void collect(TextureEntry& entry, bool wait);
    void count(const ImageUploadResult& result);

    std::unordered_map<std::uint64_t, MeshEntry> meshes_;
    std::unordered_map<std::uint64_t, TextureEntry> textures_;
    std::vector<Retired> retired_;
    std::unique_ptr<TextureUploader> uploader_;
    unsigned white_ = 0;
    GpuMesh stream_;
    unsigned instanceBuffer_ = 0;  // the placements of drawInstances
    unsigned emptyVao_ = 0;
    TextureUploadStats stats_;
};

}  // namespace hw::gl
