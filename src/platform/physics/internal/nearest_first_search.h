#pragma once
// Nearest-first search of a bounding-box tree for casts that want the closest hit (internal
// to the physics module).
//
// Bullet's own tree ray test keeps the cast's length fixed, so every box along the whole
// segment reaches the narrow phase even after a close hit. This search goes down the trees
// depth first, into the child the segment enters first, and asks `visit` after each leaf how
// far a hit still matters; a node entered beyond that is never opened (and a node put aside is
// dropped when the closest hit has come nearer than its entry since). A box that the segment
// enters beyond the closest hit so far can only hold farther hits, so the closest hit is the
// one Bullet's full search finds. Boxes are tested as Bullet tests them (widened by the cast
// shape's box for sweeps, with btRayAabb2), so no proxy is visited whose box Bullet's search
// would skip.
//
// It walks either tree the physics world keeps (the same template over both):
// - BulletTrees: the broadphase's own two trees, always current;
// - ProxyTree (proxy_tree.h): a compact copy of the proxies' boxes, faster to walk.
// A tree type gives `Node`, `forEachRoot(fn)`, `isLeaf(n)`, `child(n, 0 | 1)`,
// `bounds(n, min, max)` and `proxy(n)`.
//
// Main thread (the physics world's queries); keeps its stack in a reused buffer.

#include <LinearMath/btAabbUtil2.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <vector>

namespace hw::physics {

// The broadphase's own trees (the dynamic and the fixed set), as Bullet keeps them.
struct BulletTrees {
    using Node = const btDbvtNode*;
    const btDbvtBroadphase& broadphase;

    template <class Fn>
    void forEachRoot(Fn&& fn) const {
        for (const btDbvt& tree : broadphase.m_sets) {
            if (tree.m_root) fn(Node(tree.m_root));
        }
    }
    static bool isLeaf(Node n) { return !n->isinternal(); }
    static Node child(Node n, int i) { return n->childs[i]; }
    static void bounds(Node n, btVector3& min, btVector3& max) {
        min = n->volume.Mins();
        max = n->volume.Maxs();
    }
    static btBroadphaseProxy& proxy(Node n) { return *static_cast<btBroadphaseProxy*>(n->data); }
};

// Visits the proxies whose boxes, widened by [shapeMin, shapeMax] (the cast shape's box around
// its centre; zero for a ray), the segment `from` -> `to` passes through, nearest first as
// far as the tree tells. `visit(btBroadphaseProxy&)` returns the fraction of the segment
// (0..1) below which hits still matter.
template <class Tree, class Visit>
void searchNearestFirst(const Tree& tree, const btVector3& from, const btVector3& to,
                        const btVector3& shapeMin, const btVector3& shapeMax, Visit&& visit) {
    using Node = typename Tree::Node;
    // The segment as Bullet's broadphase ray test sets it up: a unit direction, its inverse
    // (huge where a component is zero), its signs, and the length as the largest distance.
    const btVector3 delta = to - from;
    const btVector3 dir = delta.fuzzyZero() ? btVector3(0, 0, 0) : delta.normalized();
    btVector3 inverse;
    for (int i = 0; i < 3; ++i) {
        inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
    }
    unsigned int signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
    const btScalar length = dir.dot(delta);
    btScalar limit = length;

    // Where the segment enters the node's widened box, or false when it misses it or enters
    // beyond the limit.
    auto enters = [&](Node node, btScalar& enter) {
        btVector3 bounds[2];
        tree.bounds(node, bounds[0], bounds[1]);
        bounds[0] -= shapeMax;
        bounds[1] -= shapeMin;
        return btRayAabb2(from, inverse, signs, bounds, enter, 0, limit);
    };

    struct Entry {
        Node node;
        btScalar enter;
    };
    thread_local std::vector<Entry> stack;
    stack.clear();
    tree.forEachRoot([&](Node root) {
        btScalar enter;
        if (enters(root, enter)) stack.push_back({root, enter});
    });
    while (!stack.empty()) {
        const Entry next = stack.back();
        stack.pop_back();
        if (!(next.enter < limit)) continue;  // the closest hit came nearer meanwhile
        Node node = next.node;
        bool reached = true;
        while (!tree.isLeaf(node)) {
            btScalar enter[2];
            const Node children[2] = {tree.child(node, 0), tree.child(node, 1)};
            const bool in[2] = {enters(children[0], enter[0]), enters(children[1], enter[1])};
            if (in[0] && in[1]) {
                const int nearer = enter[1] < enter[0] ? 1 : 0;
                stack.push_back({children[1 - nearer], enter[1 - nearer]});
                node = children[nearer];
            } else if (in[0] || in[1]) {
                node = children[in[0] ? 0 : 1];
            } else {
                reached = false;
                break;
            }
        }
        if (!reached) continue;
        // Distances come from two computations (box entry, narrow-phase fraction): a node is
        // dropped only when it starts clearly beyond the closest hit, never when rounding
        // might put a closer hit inside it.
        const btScalar fraction = visit(tree.proxy(node));
        limit = std::min(limit, fraction * length * btScalar(1.0001) + btScalar(1e-4));
    }
}

}  // namespace hw::physics
