#include "platform/ar/plane_geometry.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace hw::ar {
namespace {

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const float d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
    const float d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
    // Each segment's ends must lie strictly on opposite sides of the other's line. A zero means an
    // end lies on that line, so mere touching doesn't count.
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 &&
           d4 != 0;
}

}  // namespace

bool polygonContains(const std::vector<Vec2>& polygon, Vec2 p) {
    if (polygon.size() < 3) return false;
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2 a = polygon[i], b = polygon[j];
        // The first test also guarantees a.y and b.y differ, so the division is never by zero. For
        // a square from -2 to 2 and the point (0, 0), only the edge at x = 2 lies to the right:
        // one flip, so inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

bool polygonSelfIntersects(const std::vector<Vec2>& polygon) {
    // A sweep from left to right (Shamos and Hoey): the edges that span the sweep line are
    // kept in their order along it, and only edges that become neighbours in that order are
    // tested. Before the leftmost crossing the order is well defined, so that crossing is
    // found when its two edges first meet as neighbours: O(n log n) for n corners.
    const std::size_t n = polygon.size();
    if (n < 4) return false;
    using DVec2 = glm::dvec2;
    auto before = [](DVec2 a, DVec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
    struct Edge {
        DVec2 left, right;
    };
    std::vector<Edge> edges(n);
    for (std::size_t i = 0; i < n; ++i) {
        DVec2 a(polygon[i]), b(polygon[(i + 1) % n]);
        if (before(b, a)) std::swap(a, b);
        edges[i] = {a, b};
    }
    struct Event {
        DVec2 at;
        bool starts;
        std::size_t edge;
    };
    std::vector<Event> events;
    events.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        events.push_back({edges[i].left, true, i});
        events.push_back({edges[i].right, false, i});
    }
    // At one point, edges start before others end, so edges meeting at a corner are neighbours.
    std::sort(events.begin(), events.end(), [&](const Event& a, const Event& b) {
        if (a.at != b.at) return before(a.at, b.at);
        return a.starts > b.starts;
    });

    double sweepX = 0;
    auto heightAt = [&](const Edge& e) {
        if (e.right.x == e.left.x) return e.left.y;
        const double t = (sweepX - e.left.x) / (e.right.x - e.left.x);
        return e.left.y + t * (e.right.y - e.left.y);
    };
    auto below = [&](std::size_t a, std::size_t b) {
        if (a == b) return false;
        const double ya = heightAt(edges[a]), yb = heightAt(edges[b]);
        if (ya != yb) return ya < yb;
        // Edges from one point: the one turning less upwards lies below.
        const DVec2 da = edges[a].right - edges[a].left, db = edges[b].right - edges[b].left;
        const double turn = da.x * db.y - da.y * db.x;
        if (turn != 0) return turn > 0;
        return a < b;
    };
    std::set<std::size_t, decltype(below)> active(below);
    std::vector<std::set<std::size_t, decltype(below)>::iterator> where(n);
    auto cross = [&](std::size_t i, std::size_t j) {
        const std::size_t apart = i > j ? i - j : j - i;
        if (apart == 1 || apart == n - 1) return false;  // neighbours share a corner
        return segmentsCross(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n]);
    };
    for (const Event& e : events) {
        sweepX = e.at.x;
        if (e.starts) {
            const auto it = active.insert(e.edge).first;
            where[e.edge] = it;
            if (it != active.begin() && cross(*std::prev(it), e.edge)) return true;
            if (std::next(it) != active.end() && cross(*std::next(it), e.edge)) return true;
        } else {
            const auto it = where[e.edge];
            if (it != active.begin() && std::next(it) != active.end() &&
                cross(*std::prev(it), *std::next(it))) {
                return true;
            }
            active.erase(it);
        }
    }
    return false;
}

PolygonBounds polygonBounds(const std::vector<Vec2>& polygon) {
    if (polygon.empty()) return {};
    Vec2 lo = polygon[0], hi = polygon[0];
    for (Vec2 p : polygon) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {(lo + hi) / 2.0f, hi - lo};
}

}  // namespace hw::ar
