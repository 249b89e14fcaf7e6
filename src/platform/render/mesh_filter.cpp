/*
 * Switches the filter to meshes it owns; replaced ones stay in owned_, so references handed out
 * earlier remain valid while the filter lives.
 */
#include "platform/render/mesh_filter.h"

namespace hw::render {

Mesh& MeshFilter::mesh() {
    for (const auto& m : owned_) {
        if (shared_ == m.get()) return *m;  // already this filter's own
    }
    Mesh& copy = *owned_.emplace_back(shared_ ? shared_->clone() : std::make_unique<Mesh>());
    shared_ = &copy;
    return copy;
}

Mesh& MeshFilter::setMesh(std::unique_ptr<Mesh> mesh) {
    Mesh& m = *owned_.emplace_back(std::move(mesh));
    shared_ = &m;
    return m;
}

}  // namespace hw::render
