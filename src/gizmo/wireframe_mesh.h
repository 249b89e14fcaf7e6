#pragma once
// The mesh that draws a selected object's wireframe with the "hoverweb/Gizmo Wire" shader.
// Every triangle (a, b, c) of the object's mesh stands for the open polyline A -> B -> C (its
// third edge is left to the neighbouring triangles), a line `width` wide in `color`. The
// mesh is the object's own triangles, each with its corners apart: the shader paints, inside
// each triangle, the half of every drawn line that lies on the triangle's side of it, so the
// two triangles along a line paint its two halves; along the mesh's border, where no second
// triangle is, the one triangle paints the whole width inside. An edge is drawn when any
// triangle's polyline runs along it, matched by the positions of its ends (faceted meshes
// repeat their corners). One triangle per source triangle keeps the frame's triangle count
// that of the object itself. In the object's own space, so the mesh depends on the source
// mesh alone. Any thread, for meshes no other thread touches.

#include "platform/engine/math.h"
#include "platform/render/mesh.h"

namespace hw::gizmo {

// Replaces the geometry of `out` by three vertices and one triangle per source triangle:
// the corner's position; in the normal its barycentric unit vector (corner i has 1 in
// component i); in uv.x the mask of the triangle's edges (bit i: the edge facing corner i
// is drawn; bit i + 3: no other triangle has it); in uv.y half of `width`, or 0 for a width
// that is not a positive number;
// `color` in the colours. A source without triangles leaves `out` empty. `out` keeps its
// name and identity, so the GPU copy is refreshed in place.
void buildWireframeMesh(const render::Mesh& source, float width, const Color& color,
                        render::Mesh& out);

}  // namespace hw::gizmo
