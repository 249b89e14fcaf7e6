#include "platform/render/mesh_filter.h"

namespace hw {

Mesh& MeshFilter::mesh() {
    if (copy_ && shared_ == copy_) return *copy_;
    copy_ = owned_.emplace_back(shared_ ? shared_->clone() : std::make_unique<Mesh>()).get();
    shared_ = copy_;
    return *copy_;
}

Mesh& MeshFilter::setMesh(std::unique_ptr<Mesh> mesh) {
    Mesh& m = *owned_.emplace_back(std::move(mesh));
    shared_ = &m;
    return m;
}

}  // namespace hw
