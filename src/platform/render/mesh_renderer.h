#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on its object with its material, at the
// object's world pose. Main thread only.

#include "platform/render/mesh_filter.h"
#include "platform/render/renderer.h"

namespace hw::render {

class MeshRenderer final : public Renderer {
public:
    // The mesh to draw (the sibling MeshFilter's shared mesh), or nullptr.
    Mesh* drawnMesh() const;
    Bounds bounds() const override;
};

}  // namespace hw::render
