/*
 * Finds the mesh through the sibling filter on each call, so a swapped mesh takes effect at once;
 * without one, default bounds are transformed.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/engine/transform.h"

namespace hw::render {

Mesh* MeshRenderer::drawnMesh() const {
    const MeshFilter* filter = getComponent<MeshFilter>();
    return filter ? filter->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* mesh = drawnMesh();
    const Bounds local = mesh ? mesh->bounds() : Bounds();
    return local.transformed(transform().localToWorldMatrix());
}

}  // namespace hw::render
