/*
 * Keeps a mesh's arrays consistent with each other: attributes are empty or match the vertex
 * count, and triangle indices stay inside it. Setters check their input before storing it, so a
 * rejected call leaves the mesh as it was. Building from scratch therefore goes vertices first,
 * then attributes and triangles.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace hw::render {

// Copies the fields directly, so bounds set by hand survive; the copy's version starts afresh
// instead of following the source's.
std::unique_ptr<Mesh> Mesh::clone() const {
    auto copy = std::make_unique<Mesh>();
    copy->setName(name());
    copy->vertices_ = vertices_;
    copy->normals_ = normals_;
    copy->uv_ = uv_;
    copy->colors_ = colors_;
    copy->triangles_ = triangles_;
    copy->bounds_ = bounds_;
    return copy;
}

template <class T>
void Mesh::checkAttribute(const std::vector<T>& values, const char* what) const {
    if (!values.empty() && values.size() != vertices_.size()) {
        throw std::invalid_argument("mesh '" + name() + "': " + std::to_string(values.size()) +
                                    " " + what + " for " + std::to_string(vertices_.size()) +
                                    " vertices");
    }
}

void Mesh::setVertices(std::vector<Vec3> vertices) {
    const auto count = static_cast<std::int32_t>(vertices.size());
    // With a triangle using index 3, at least 4 vertices are needed; an empty list passes only
    // when there are no triangles.
    if (std::any_of(triangles_.begin(), triangles_.end(),
                    [count](std::int32_t i) { return i >= count; })) {
        throw std::invalid_argument("mesh '" + name() + "': " + std::to_string(count) +
                                    " vertices are fewer than its triangles use");
    }
    vertices_ = std::move(vertices);
    // Only the count is compared, so moving the same number of vertices keeps the old normals
    // until they are set or recalculated.
    auto dropStale = [this](auto& values) {
        if (values.size() != vertices_.size()) values.clear();
    };
    dropStale(normals_);
    dropStale(uv_);
    dropStale(colors_);
    changed();
}

void Mesh::setNormals(std::vector<Vec3> normals) {
    checkAttribute(normals, "normals");
    normals_ = std::move(normals);
    changed();
}

void Mesh::setUV(std::vector<Vec2> uv) {
    checkAttribute(uv, "texture coordinates");
    uv_ = std::move(uv);
    changed();
}

void Mesh::setColors(std::vector<Color> colors) {
    checkAttribute(colors, "colours");
    colors_ = std::move(colors);
    changed();
}

void Mesh::setTriangles(std::vector<std::int32_t> triangles) {
    if (triangles.size() % 3 != 0) {
        throw std::invalid_argument("mesh '" + name() + "': " + std::to_string(triangles.size()) +
                                    " triangle indices is not a multiple of 3");
    }
    const auto count = static_cast<std::int32_t>(vertices_.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] < 0 || triangles[i] >= count) {
            throw std::invalid_argument("mesh '" + name() + "': triangle index " +
                                        std::to_string(i) + " is " + std::to_string(triangles[i]) +
                                        ", outside the " + std::to_string(count) + " vertices");
        }
    }
    triangles_ = std::move(triangles);
    // This also bumps the version, so no separate changed() is needed.
    recalculateBounds();
}

// The version goes up here too and never restarts, so a cleared mesh is not mistaken for its
// earlier state.
void Mesh::clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = {};
    changed();
}

void Mesh::recalculateBounds() {
    // Takes in all vertices, including those no triangle uses.
    bounds_ = Bounds::of(vertices_);
    changed();
}

void Mesh::setBounds(const Bounds& bounds) {
    bounds_ = bounds;
    changed();
}

void Mesh::recalculateNormals() {
    std::vector<Vec3> normals(vertices_.size(), Vec3(0));
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const auto a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        Vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        const float length = glm::length(face);
        if (length <= 0) continue;  // degenerate triangle
        // Unit length gives each face equal weight whatever its area. A vertex shared by faces
        // pointing along +x and +y ends up with about (0.707, 0.707, 0).
        face /= length;
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vec3& n : normals) {
        const float length = glm::length(n);
        // A vertex without a usable triangle, or whose face normals cancel out, gets a zero normal
        // instead of a division by zero.
        n = length > 0 ? n / length : Vec3(0);
    }
    normals_ = std::move(normals);
    changed();
}

}  // namespace hw::render
