#pragma once
// Mesh: triangle geometry with per-vertex normals, texture coordinates and optional colours.
//
// Winding: a triangle (a, b, c) faces the side that cross(b - a, c - a) points to, which is
// clockwise as seen from that side in our left-handed view (the camera looks along +z).
// Texture coordinates run from (0, 0) at the bottom left to (1, 1) at the top right.
// Every change bumps version(), so the GPU side re-uploads only changed meshes.
//
// Built-in shapes ("cube", "quad", "plane", "sphere", "capsule", "cylinder", "torus") are made
// by createBuiltin; scene files name them and every engine's asset store holds one of each.
// Main thread only.

#include "platform/engine/asset.h"
#include "platform/engine/bounds.h"
#include "platform/engine/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hw::render {

class Mesh : public Asset {
public:
    Mesh() = default;

    // A deep copy with the same name.
    std::unique_ptr<Mesh> clone() const;
    // A new mesh of the built-in shape of that name (case does not matter), or nullptr:
    //   Cube 1 x 1 x 1 (24 vertices, 12 triangles); Quad 1 x 1 in the xy plane facing -z;
    //   Plane 10 x 10 in the xz plane facing +y (10 x 10 cells); Sphere diameter 1;
    //   Capsule height 2, radius 0.5, along y; Cylinder height 2, radius 0.5, along y;
    //   Torus ring radius 0.5, tube radius 0.15, around y. All centred on the origin.
    static std::unique_ptr<Mesh> createBuiltin(std::string_view name);
    // The built-in shape names, in lower case.
    static const std::vector<std::string>& builtinNames();

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    // Three indices per triangle.
    const std::vector<std::int32_t>& triangles() const { return triangles_; }
    const Bounds& bounds() const { return bounds_; }
    std::size_t vertexCount() const { return vertices_.size(); }
    std::uint64_t version() const { return version_; }

    // Vertex positions. When the count changes, normals, uv and colours of the old count are
    // dropped; triangles that would point past the new count throw std::invalid_argument
    // (call clear() first to rebuild a mesh from scratch). Bounds are not recomputed.
    void setVertices(std::vector<Vec3> vertices);
    // Per-vertex attributes: empty, or one per vertex (else std::invalid_argument).
    void setNormals(std::vector<Vec3> normals);
    void setUV(std::vector<Vec2> uv);
    void setColors(std::vector<Color> colors);
    // A multiple of 3 indices, each naming an existing vertex (else std::invalid_argument).
    // Recomputes the bounds, as setting triangles does in every engine of this kind.
    void setTriangles(std::vector<std::int32_t> triangles);

    // Removes all geometry.
    void clear();
    void recalculateBounds();
    // Bounds as given (a copy of another mesh's, or a state taken earlier).
    void setBounds(const Bounds& bounds);
    // Smooth normals: each vertex gets the normalised sum of its triangles' face normals.
    void recalculateNormals();

private:
    void changed() { ++version_; }
    template <class T>
    void checkAttribute(const std::vector<T>& values, const char* what) const;

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uv_;
    std::vector<Color> colors_;
    std::vector<std::int32_t> triangles_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

}  // namespace hw::render
