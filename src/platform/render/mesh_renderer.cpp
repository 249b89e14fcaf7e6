#include "platform/render/mesh_renderer.h"

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"

namespace hw::render {

Mesh* MeshRenderer::drawnMesh() const {
    // The filter is looked up again only when the scene's components may have changed.
    const std::uint64_t version = engine().structureVersion();
    if (version != filterVersion_) {
        filter_ = getComponent<MeshFilter>();
        filterVersion_ = version;
    }
    return filter_ ? filter_->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* mesh = drawnMesh();
    const Bounds local = mesh ? mesh->bounds() : Bounds();
    return local.transformed(transform().localToWorldMatrix());
}

}  // namespace hw::render
