#pragma once
// The unit meshes of the reticles, templates in the reticle's local space that the reticle
// shaders place and size ("hoverweb/Reticle Dot", "hoverweb/Reticle Ring").
//
// Dot, n segments: vertex 0 is the centre (0, 0, 1), vertices 1..n the rim (sin θ, cos θ, 1)
// with θ = 2π (i − 1) / n, starting at the top and running towards +x; a fan of n triangles,
// the last closing onto vertex 1, then one degenerate triangle (3 (n + 1) indices).
// Ring, n segments: n + 1 pairs (sin θ, cos θ, 0) inner and (sin θ, cos θ, 1) outer with
// θ = 2π j / n, the last pair repeating the first; two triangles per segment, then six zero
// indices (6 (n + 1) indices). The z coordinate is all that tells the inner from the outer
// edge.
//
// Segment counts outside [kMinSegments, kMaxSegments] are clamped (see usableSegments).

#include "platform/render/mesh.h"

#include <memory>

namespace hw::gaze {

inline constexpr int kMinSegments = 3;
inline constexpr int kMaxSegments = 4096;

// The count to build with, and whether `requested` had to be changed.
int usableSegments(int requested);

std::unique_ptr<render::Mesh> makeDotMesh(int segments);
std::unique_ptr<render::Mesh> makeRingMesh(int segments);

}  // namespace hw::gaze
