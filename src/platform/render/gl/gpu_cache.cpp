/*
 * Turns engine meshes and textures into GL objects, looked up by instance id and compared by
 * version, and issues the draw calls for kept, streamed and instanced geometry. A texture request
 * first takes in a finished background upload, then returns the front image, queues a new upload
 * or uploads on the spot. Vertex arrays are bound only inside a function and unbound before it
 * returns, so index buffer bindings made elsewhere do not land in them. sweep() ends what the
 * lookups began, and anything a lookup returned for a destroyed asset is invalid after it.
 */
#include "platform/render/gl/internal/gpu_cache.h"

#include "platform/render/gl/internal/texture_uploader.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace hw::gl {

namespace {

// Needs the target vertex array and its vertex buffer bound: each pointer call records the buffer
// bound at that moment. Later glBufferData calls replace the storage under the same buffer name,
// so the layout is set only once per vertex array.
void setUpVertexLayout() {
    const auto stride = GLsizei(sizeof(GpuVertex));
    auto attribute = [&](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(GpuVertex, position));
    attribute(1, 3, offsetof(GpuVertex, normal));
    attribute(2, 2, offsetof(GpuVertex, uv));
    attribute(3, 4, offsetof(GpuVertex, color));
    attribute(4, 3, offsetof(GpuVertex, smoothNormal));
}

GpuMesh createBuffers() {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertexBuffer);
    glGenBuffers(1, &m.indexBuffer);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    // The index buffer binding belongs to the vertex array, so it is made while that array is
    // bound. The upload functions rely on this and bind only the vertex buffer by name.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    setUpVertexLayout();
    glBindVertexArray(0);
    return m;
}

// Clearing the struct leaves names of 0, which GL ignores on deletion, so a second call with the
// same struct does nothing.
void deleteBuffers(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
    m = {};
}

// The control block can outlast its object while others hold it, so both an expired pointer and a
// cleared alive flag count as destroyed.
bool ownerAlive(const std::weak_ptr<ControlBlock>& owner) {
    auto block = owner.lock();
    return block && block->alive;
}

struct PositionKey {
    std::uint32_t x, y, z;
    bool operator==(const PositionKey&) const = default;
};
struct PositionHash {
    std::size_t operator()(const PositionKey& k) const {
        return (std::size_t(k.x) * 73856093u) ^ (std::size_t(k.y) * 19349663u) ^
               (std::size_t(k.z) * 83492791u);
    }
};
// Copies the float bits, so only positions that are equal bit for bit share a key; corners that
// differ by a rounding error keep separate sums.
PositionKey keyOf(const Vec3& p) {
    PositionKey k;
    std::memcpy(&k.x, &p.x, 4);
    std::memcpy(&k.y, &p.y, 4);
    std::memcpy(&k.z, &p.z, 4);
    return k;
}

}  // namespace

std::vector<GpuVertex> GpuCache::vertexData(const render::Mesh& mesh) {
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& colors = mesh.colors();
    std::vector<GpuVertex> out(positions.size());
    std::unordered_map<PositionKey, Vec3, PositionHash> sums;
    // The first pass fills the vertices and sums unit normals per position, so each vertex weighs
    // the same. Normals (1,0,0) and (0,1,0) at one position sum to (1,1,0), and both vertices get
    // about (0.71,0.71,0) as smoothNormal. Attribute arrays may be shorter than the positions; the
    // remaining vertices keep the GpuVertex defaults.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        GpuVertex& v = out[i];
        v.position = positions[i];
        if (i < normals.size()) v.normal = normals[i];
        if (i < uv.size()) v.uv = uv[i];
        if (i < colors.size()) v.color = colors[i].toVec4();
        sums[keyOf(v.position)] += math::normalize(v.normal);
    }
    for (GpuVertex& v : out) {
        const Vec3 n = math::normalize(sums[keyOf(v.position)]);
        // Opposite normals can cancel to zero, which gives no direction, so the vertex then keeps
        // its own normal.
        v.smoothNormal = n == Vec3(0) ? v.normal : n;
    }
    return out;
}

GpuCache::GpuCache(std::unique_ptr<TextureUploader> uploader) : uploader_(std::move(uploader)) {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    stream_ = createBuffers();
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);
}

GpuCache::~GpuCache() {
    // The worker goes first: no upload may write into a texture deleted below.
    uploader_.reset();
    for (auto& [id, e] : meshes_) deleteBuffers(e.gpu);
    for (auto& [id, e] : textures_) {
        e.pending.reset();
        glDeleteTextures(1, &e.front.name);
        glDeleteTextures(1, &e.back.name);
    }
    for (Retired& r : retired_) {
        r.job.reset();
        glDeleteTextures(2, r.names);
    }
    glDeleteTextures(1, &white_);
    deleteBuffers(stream_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &emptyVao_);
}

// The reference points into the map. Adding other meshes does not move it, but it ends when
// sweep() erases the entry.
const GpuMesh& GpuCache::mesh(const render::Mesh& mesh) {
    MeshEntry& e = meshes_[mesh.instanceId()];
    if (e.gpu.vao != 0 && e.version == mesh.version()) return e.gpu;
    if (e.gpu.vao == 0) {
        e.gpu = createBuffers();
        e.owner = mesh.controlBlock();
    }
    const std::vector<GpuVertex> vertices = vertexData(mesh);
    glBindVertexArray(e.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GpuVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    const auto& triangles = mesh.triangles();
    // Goes into the mesh's own index buffer through the bound vertex array. The indices are signed
    // here but drawn as GL_UNSIGNED_INT, which reads the same bits for values from 0 up.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(triangles.size() * sizeof(std::int32_t)),
                 triangles.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    e.gpu.indexCount = int(triangles.size());
    e.version = mesh.version();
    return e.gpu;
}

// While an upload is in flight this returns the older front image. The name can change with each
// swap, so callers ask again instead of keeping it.
unsigned GpuCache::texture(const render::Texture* texture) {
    if (!texture || texture->width() == 0 || texture->height() == 0) return white_;
    TextureEntry& e = textures_[texture->instanceId()];
    if (e.front.name == 0) {
        glGenTextures(1, &e.front.name);
        e.owner = texture->controlBlock();
    }
    // Polls before the version check, so an upload that has just finished can satisfy this very
    // call.
    if (e.pending) collect(e, false);
    if (e.version == texture->version() && e.front.holds(*texture)) return e.front.name;
    if (streams(e, *texture)) {
        // The newest image goes up once the one in flight is drawable.
        if (!e.pending) stream(e, *texture);
    } else {
        // The upload in flight must be swapped in first; left pending, it would later replace the
        // newer image uploaded here with an older one.
        if (e.pending) collect(e, true);
        upload(e, *texture);
    }
    return e.front.name;
}

unsigned GpuCache::currentTexture(const render::Texture* texture) {
    const unsigned name = this->texture(texture);
    // White stands for null and empty textures, which have no entry to look up and may not be
    // dereferenced.
    if (name == white_) return name;
    TextureEntry& e = textures_[texture->instanceId()];
    if (!e.pending) return name;
    collect(e, true);
    // A newer image came while the one in flight was uploading: it goes up now as well.
    if (e.version != texture->version()) {
        // Example: version 5 is in flight and the texture is at 7. The first collect() shows 5,
        // then 7 is submitted and waited for; 6 is never uploaded.
        stream(e, *texture);
        collect(e, true);
    }
    return e.front.name;
}

std::uint64_t GpuCache::drawnVersion(const render::Texture& texture) const {
    // Uses find() because operator[] would add an entry for a texture that was never requested.
    const auto it = textures_.find(texture.instanceId());
    return it == textures_.end() ? 0 : it->second.version;
}

bool GpuCache::streams(const TextureEntry& e, const render::Texture& t) const {
    // The first image is uploaded here, so a new texture is drawn complete at once.
    return uploader_ && e.version != 0 && t.filterMode == render::FilterMode::Bilinear &&
           t.mips().fits(t.width(), t.height());
}

void GpuCache::upload(TextureEntry& e, const render::Texture& t) {
    count(uploadImage(e.front, t.width(), t.height(), *t.leaseImage(), t.filterMode, t.wrapMode));
    e.version = t.version();
}

// Call only with nothing pending, since the back image has room for one job. The version is noted
// at submission because the texture may move on before collect() runs.
void GpuCache::stream(TextureEntry& e, const render::Texture& t) {
    if (e.back.name == 0) glGenTextures(1, &e.back.name);
    e.pending =
        uploader_->submit(e.back, t.width(), t.height(), t.filterMode, t.wrapMode, t.leaseImage());
    e.pendingVersion = t.version();
}

// Needs a pending job. With front image 7 and back image 9, the swap makes 9 the drawn image and 7
// the one the next upload fills. The version becomes the submitted one, not the texture's present
// one, so texture() still notices newer images.
void GpuCache::collect(TextureEntry& e, bool wait) {
    if (!e.pending->drawable(wait)) return;
    e.back = std::exchange(e.front, e.pending->target());
    e.version = e.pendingVersion;
    count(e.pending->result());
    ++stats_.streamed;
    e.pending.reset();
}

// Streamed images pass through here too, so stats_.streamed overlaps uploads and updates and is
// not to be added to them.
void GpuCache::count(const ImageUploadResult& r) {
    ++(r.sameSize ? stats_.updates : stats_.uploads);
    stats_.bytesUploaded += r.bytes;
    if (r.prebuiltMipmaps) ++stats_.prebuiltMipmaps;
    if (r.generatedMipmaps) ++stats_.generatedMipmaps;
}

GpuMesh GpuCache::createGeometry() {
    return createBuffers();
}

void GpuCache::deleteGeometry(GpuMesh& geometry) {
    deleteBuffers(geometry);
}

void GpuCache::uploadGeometry(GpuMesh& geometry, std::span<const GpuVertex> vertices,
                              std::span<const std::uint32_t> indices) {
    glBindVertexArray(geometry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, geometry.vertexBuffer);
    // New storage each time: the driver hands it out while earlier draws still read the old.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size_bytes()), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size_bytes()), indices.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(0);
    geometry.indexCount = int(indices.size());
}

// The range is counted in indices and GL wants bytes: firstIndex 12 starts at byte 48. Nothing
// checks the range against indexCount, so the caller must stay within what it uploaded.
void GpuCache::drawGeometry(const GpuMesh& geometry, std::size_t firstIndex, std::size_t count) {
    if (count == 0) return;
    glBindVertexArray(geometry.vao);
    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(firstIndex * sizeof(std::uint32_t)));
    glBindVertexArray(0);
}

void GpuCache::drawStream(std::span<const GpuVertex> vertices,
                          std::span<const std::uint32_t> indices) {
    if (vertices.empty() || indices.empty()) return;
    // stream_ is shared with drawStreamLines(), and each call replaces its contents, so the data
    // lasts only for the draw that follows.
    uploadGeometry(stream_, vertices, indices);
    drawGeometry(stream_, 0, indices.size());
}

void GpuCache::drawInstances(const GpuMesh& mesh, std::span<const ObjectPlacement> placements) {
    if (placements.empty() || mesh.indexCount == 0) return;
    glBindVertexArray(mesh.vao);
    // Changing this binding does not disturb the mesh's own attributes, which keep the buffer
    // recorded when their layout was set.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(placements.size_bytes()), placements.data(),
                 GL_STREAM_DRAW);
    // The placement attributes read per instance while this draw lasts; the mesh's vertex
    // array keeps them switched off otherwise, so single draws read their constant values.
    std::vector<GLuint> enabled;
    auto perInstance = [&](int index, GLint size, std::size_t offset) {
        const auto i = GLuint(index);
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, size, GL_FLOAT, GL_FALSE, GLsizei(sizeof(ObjectPlacement)),
                              reinterpret_cast<const void*>(offset));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(i, 1);
        enabled.push_back(i);
    };
    // A matrix attribute takes one location per column. Model columns are 16 bytes apart, so
    // column 2 is read at offset 32 within the matrix; the normal matrix's columns are packed at
    // 12 bytes, so its column 2 is at 24.
    for (int c = 0; c < 4; ++c) {
        perInstance(kModelAttribute + c, 4, offsetof(ObjectPlacement, model) + c * sizeof(Vec4));
    }
    for (int c = 0; c < 3; ++c) {
        perInstance(kNormalMatrixAttribute + c, 3,
                    offsetof(ObjectPlacement, normal) + c * sizeof(glm::vec3));
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            GLsizei(placements.size()));
    for (GLuint i : enabled) glDisableVertexAttribArray(i);
    glBindVertexArray(0);
}

void GpuCache::drawFullScreenTriangle() {
    // Core profile GL refuses to draw without a bound vertex array, even when no attribute is
    // read.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void GpuCache::drawStreamLines(std::span<const GpuVertex> vertices) {
    if (vertices.empty()) return;
    glBindVertexArray(stream_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, stream_.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size_bytes()), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, GLsizei(vertices.size()));
    glBindVertexArray(0);
}

void GpuCache::sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (ownerAlive(it->second.owner)) {
            ++it;
            continue;
        }
        deleteBuffers(it->second.gpu);
        it = meshes_.erase(it);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        TextureEntry& e = it->second;
        if (ownerAlive(e.owner)) {
            ++it;
            continue;
        }
        // The worker may still be writing to these textures, so the job and both names move to
        // retired_ and the entry can go at once without waiting.
        if (e.pending && !e.pending->finished()) {
            e.pending->cancel();
            retired_.push_back({std::move(e.pending), {e.front.name, e.back.name}});
        } else {
            e.pending.reset();
            const unsigned names[2] = {e.front.name, e.back.name};
            glDeleteTextures(2, names);
        }
        it = textures_.erase(it);
    }
    // Polls without blocking, so a job stays listed over as many sweeps as it needs. A back name
    // of 0, from a texture that never streamed, is ignored by GL.
    std::erase_if(retired_, [](Retired& r) {
        if (!r.job->finished()) return false;
        r.job.reset();
        glDeleteTextures(2, r.names);
        return true;
    });
}

}  // namespace hw::gl
