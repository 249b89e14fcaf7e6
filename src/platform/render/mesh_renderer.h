#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on its object with its material, at the
// object's world pose. Main thread only.

#include "platform/render/mesh_filter.h"
#include "platform/render/renderer.h"

namespace hw::render {

class MeshRenderer final : public Renderer {
public:
    MeshRenderer() : Renderer(RenderWorld::Kind::Mesh) {}

    // The mesh to draw (the sibling MeshFilter's shared mesh), or nullptr.
    Mesh* drawnMesh() const;
    Bounds bounds() const override;

private:
    mutable const MeshFilter* filter_ = nullptr;
    mutable std::uint64_t filterVersion_ = 0;  // Engine::structureVersion() filter_ is from
};

}  // namespace hw::render
