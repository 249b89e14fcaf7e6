#pragma once
// The gizmo's built-in meshes, registered as named assets of every engine's store so that
// scene files name them like "cube":
//   "gizmoBar"     unit cross-section, from the origin one unit along +z (grid bars)
//   "gizmoArrow"   a move arrow from the origin along +z, one unit long with a head
//   "gizmoScaleHandle"  a scale handle: a thin shaft along +z ending in a cube
//   "gizmoRing"    a rotation ring around +y, diameter 1, a round tube of radius 0.02: thin
//                 enough to leave the selection inside it in view
//   "gizmoRingPick"  the same ring with a tube of radius 0.06, for the ring's collider, so
//                 the thin ring is easy to grab
//   "gizmoFacetedSphere"  a flat-shaded sphere of diameter 1, 1,728 triangles on 5,184
//                 vertices (every triangle has its own), for the demo scene
// Pure functions, any thread.

#include "platform/render/mesh.h"

#include <memory>
#include <string>

namespace hw::gizmo {

std::unique_ptr<render::Mesh> makeBar();
std::unique_ptr<render::Mesh> makeArrow();
std::unique_ptr<render::Mesh> makeScaleHandle();
// A ring of diameter 1 around the y axis, with a round tube of `tubeRadius`.
std::unique_ptr<render::Mesh> makeRing(float tubeRadius, const std::string& name);
// A flat-shaded lat-long sphere of `segments` around and `rings` from pole to pole.
std::unique_ptr<render::Mesh> makeFacetedSphere(int segments, int rings);

}  // namespace hw::gizmo
