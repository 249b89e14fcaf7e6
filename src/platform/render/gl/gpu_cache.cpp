#include "platform/render/gl/gpu_cache.h"

#include "platform/render/mesh.h"
#include "platform/render/texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace hw::gl {

namespace {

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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    setUpVertexLayout();
    glBindVertexArray(0);
    return m;
}

void deleteBuffers(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
    m = {};
}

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
        v.smoothNormal = n == Vec3(0) ? v.normal : n;
    }
    return out;
}

GpuCache::GpuCache() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    stream_ = createBuffers();
    glGenVertexArrays(1, &emptyVao_);
}

GpuCache::~GpuCache() {
    for (auto& [id, e] : meshes_) deleteBuffers(e.gpu);
    for (auto& [id, e] : textures_) glDeleteTextures(1, &e.name);
    glDeleteTextures(1, &white_);
    deleteBuffers(stream_);
    glDeleteVertexArrays(1, &emptyVao_);
}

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
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(triangles.size() * sizeof(std::int32_t)),
                 triangles.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    e.gpu.indexCount = int(triangles.size());
    e.version = mesh.version();
    return e.gpu;
}

unsigned GpuCache::texture(const render::Texture* texture) {
    if (!texture || texture->width() == 0 || texture->height() == 0) return white_;
    TextureEntry& e = textures_[texture->instanceId()];
    if (e.name == 0) {
        glGenTextures(1, &e.name);
        e.owner = texture->controlBlock();
    }
    if (e.version != texture->version() || e.width != texture->width() ||
        e.height != texture->height() || e.filter != int(texture->filterMode) ||
        e.wrap != int(texture->wrapMode)) {
        upload(e, *texture);
    }
    return e.name;
}

void GpuCache::upload(TextureEntry& e, const render::Texture& t) {
    glBindTexture(GL_TEXTURE_2D, e.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const bool sameSize = e.width == t.width() && e.height == t.height();
    if (!sameSize) e.levels = 0;
    auto level = [&](int index, int width, int height, const std::uint8_t* pixels) {
        if (index == 0 ? sameSize : index <= e.levels) {
            glTexSubImage2D(GL_TEXTURE_2D, index, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                            pixels);
        } else {
            glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, width, height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, pixels);
        }
    };
    level(0, t.width(), t.height(), t.pixels().data());
    ++(sameSize ? stats_.updates : stats_.uploads);
    stats_.bytesUploaded += t.pixels().size();
    // Bilinear textures are mipmapped (trilinear), so pages and images seen small or at a
    // slant do not shimmer; point-filtered ones stay exact. Levels the texture's producer
    // built are uploaded as they are; otherwise GL filters them here.
    const bool bilinear = t.filterMode == render::FilterMode::Bilinear;
    const render::MipChain& mips = t.mips();
    int top = 0;
    if (bilinear && mips.fits(t.width(), t.height())) {
        for (int i = 1; i <= mips.levels(); ++i) {
            const render::MipChain::Level l = mips.level(i);
            level(i, l.width, l.height, l.pixels.data());
            stats_.bytesUploaded += l.pixels.size();
        }
        top = mips.levels();
        ++stats_.prebuiltMipmaps;
    } else if (bilinear) {
        glGenerateMipmap(GL_TEXTURE_2D);
        for (int w = t.width(), h = t.height(); w > 1 || h > 1; ++top) {
            w = std::max(w / 2, 1);
            h = std::max(h / 2, 1);
        }
        ++stats_.generatedMipmaps;
    }
    e.levels = std::max(e.levels, top);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, top);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    bilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, bilinear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = t.wrapMode == render::WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.version = t.version();
    e.width = t.width();
    e.height = t.height();
    e.filter = int(t.filterMode);
    e.wrap = int(t.wrapMode);
}

void GpuCache::drawStream(std::span<const GpuVertex> vertices,
                          std::span<const std::uint32_t> indices) {
    if (vertices.empty() || indices.empty()) return;
    glBindVertexArray(stream_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, stream_.vertexBuffer);
    // Orphan and refill: the driver hands out fresh storage while earlier draws still read.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size_bytes()), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size_bytes()), indices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void GpuCache::drawFullScreenTriangle() {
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
        if (ownerAlive(it->second.owner)) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.name);
        it = textures_.erase(it);
    }
}

}  // namespace hw::gl
