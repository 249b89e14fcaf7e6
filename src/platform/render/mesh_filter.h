#pragma once
// MeshFilter: the mesh a MeshRenderer on the same object draws.
//
// mesh() gives this filter its own copy of the shared mesh on first use, so edits reach
// this object only; sharedMesh() is the mesh as assigned (an asset or another object's mesh).
// The filter owns its copy and every mesh handed to it with setMesh(unique_ptr).
// Main thread only.

#include "platform/engine/component.h"
#include "platform/render/mesh.h"

#include <memory>
#include <vector>

namespace hw::render {

class MeshFilter final : public Component {
public:
    Ref<Mesh> sharedMesh() const { return shared_; }
    void setSharedMesh(Ref<Mesh> mesh) { shared_ = std::move(mesh); }
    // This filter's own mesh: the shared mesh when the filter owns it already, else a new
    // copy of it (a new empty mesh when none is set).
    Mesh& mesh();
    // Assigns a mesh this filter owns from now on (one built at run time).
    Mesh& setMesh(std::unique_ptr<Mesh> mesh);

private:
    Ref<Mesh> shared_;
    std::vector<std::unique_ptr<Mesh>> owned_;
};

}  // namespace hw::render
