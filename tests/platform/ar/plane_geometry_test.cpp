// Boundary polygons: the sweep that finds crossing edges agrees with testing every pair.
#include "platform/ar/plane_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace hw::ar {
namespace {

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Every pair of edges that do not share a corner, tested for a proper crossing.
bool crossesByEveryPair(const std::vector<Vec2>& p) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            const Vec2 a = p[i], b = p[(i + 1) % n], c = p[j], d = p[(j + 1) % n];
            const float d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
            const float d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
            if (d1 * d2 < 0 && d3 * d4 < 0) return true;
        }
    }
    return false;
}

// A polygon around the origin by angle (simple), some with two corners swapped (mostly
// crossing); `grid` rounds corners to whole numbers, for shared heights, upright and
// collinear edges.
std::vector<Vec2> randomPolygon(std::mt19937& rng, std::size_t n, bool grid, bool swapTwo) {
    std::uniform_real_distribution<float> radius(1, 10);
    std::vector<Vec2> p;
    for (std::size_t i = 0; i < n; ++i) {
        const float angle = 6.2831853f * float(i) / float(n);
        Vec2 v = radius(rng) * Vec2(std::cos(angle), std::sin(angle));
        if (grid) v = glm::round(v);
        p.push_back(v);
    }
    if (swapTwo) std::swap(p[rng() % n], p[rng() % n]);
    return p;
}

TEST(PlaneGeometryTest, SweepFindsTheCrossingsThatEveryPairFinds) {
    std::mt19937 rng(7);
    int crossing = 0, simple = 0;
    for (int round = 0; round < 4000; ++round) {
        const std::size_t n = 4 + rng() % 12;
        const auto polygon = randomPolygon(rng, n, round % 2 == 1, round % 3 != 0);
        const bool expected = crossesByEveryPair(polygon);
        ASSERT_EQ(polygonSelfIntersects(polygon), expected) << "round " << round;
        (expected ? crossing : simple)++;
    }
    // Both answers were met often enough for the comparison to mean something.
    EXPECT_GT(crossing, 500);
    EXPECT_GT(simple, 500);
}

TEST(PlaneGeometryTest, LongBoundariesAreTestedWhole) {
    // 50,000 corners of a circle: simple; one corner pulled across the far side: crossing.
    std::vector<Vec2> circle;
    for (int i = 0; i < 50000; ++i) {
        const float angle = 6.2831853f * float(i) / 50000.0f;
        circle.emplace_back(std::cos(angle), std::sin(angle));
    }
    EXPECT_FALSE(polygonSelfIntersects(circle));
    circle[31000] = Vec2(1.5f, 0.01f);
    EXPECT_TRUE(polygonSelfIntersects(circle));
}

}  // namespace
}  // namespace hw::ar
