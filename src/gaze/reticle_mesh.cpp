/*
 * Builds the vertex and index arrays of a filled disc and a flat ring about the local z axis and
 * hands each to a new mesh owned by the caller. Both makers size arrays by n and divide by it
 * without a check, so a count has to pass usableSegments first.
 */
#include "gaze/reticle_mesh.h"

#include <algorithm>
#include <cmath>

namespace hw::gaze {

namespace {
constexpr float kTwoPi = 6.2831855f;
}  // namespace

int usableSegments(int requested) {
    return std::clamp(requested, kMinSegments, kMaxSegments);
}

std::unique_ptr<render::Mesh> makeDotMesh(int n) {
    std::vector<Vec3> vertices(n + 1);
    // Slot t + 0 of each triple is never written: its 0 is the centre vertex. For n = 3 the result
    // is 0 1 2, 0 2 3, 0 3 1 and the unused 0 0 0.
    std::vector<std::int32_t> indices(3 * (n + 1), 0);
    vertices[0] = {0, 0, 1};
    for (int i = 1; i <= n; ++i) {
        const float theta = kTwoPi * float(i - 1) / float(n);
        vertices[i] = {std::sin(theta), std::cos(theta), 1};
        const int t = 3 * (i - 1);
        indices[t + 1] = i;
        indices[t + 2] = i == n ? 1 : i + 1;
    }
    auto mesh = std::make_unique<render::Mesh>();
    mesh->setVertices(std::move(vertices));
    mesh->setTriangles(std::move(indices));
    mesh->recalculateBounds();
    return mesh;
}

std::unique_ptr<render::Mesh> makeRingMesh(int n) {
    std::vector<Vec3> vertices(2 * (n + 1));
    std::vector<std::int32_t> indices(6 * (n + 1), 0);
    for (int j = 0; j <= n; ++j) {
        const float theta = kTwoPi * float(j) / float(n);
        vertices[2 * j] = {std::sin(theta), std::cos(theta), 0};
        vertices[2 * j + 1] = {std::sin(theta), std::cos(theta), 1};
    }
    // The repeated last pair keeps b + 3 in range without wrapping: for n = 3 the last segment has
    // b = 4 and uses vertices 4 to 7 of 8.
    for (int k = 0; k < n; ++k) {
        const int b = 2 * k;
        const int t = 6 * k;
        indices[t + 0] = b + 1;
        indices[t + 1] = b;
        indices[t + 2] = b + 2;
        indices[t + 3] = b + 1;
        indices[t + 4] = b + 2;
        indices[t + 5] = b + 3;
    }
    auto mesh = std::make_unique<render::Mesh>();
    mesh->setVertices(std::move(vertices));
    mesh->setTriangles(std::move(indices));
    mesh->recalculateBounds();
    return mesh;
}

}  // namespace hw::gaze
