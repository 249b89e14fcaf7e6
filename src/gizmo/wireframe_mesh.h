#pragma once
// The mesh that draws a selected object's wireframe with the "hoverweb/Gizmo Wire" shader:
// every triangle (a, b, c) of the object's mesh as the open polyline A -> B -> C (its third
// edge is left to the neighbouring triangles), a ribbon of `width` in `color`, in the
// object's own space. The shader turns each ribbon to the camera, so the mesh depends on the
// source mesh alone. Any thread, for meshes no other thread touches.

#include "platform/engine/math.h"
#include "platform/render/mesh.h"

namespace hw::gizmo {

// Replaces the geometry of `out` by six vertices and four triangles per source triangle; a
// source without triangles leaves `out` empty. `out` keeps its name and identity, so the GPU
// copy is refreshed in place.
void buildWireframeMesh(const render::Mesh& source, float width, const Color& color,
                        render::Mesh& out);

}  // namespace hw::gizmo
