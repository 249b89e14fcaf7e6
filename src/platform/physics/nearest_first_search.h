#pragma once
// Nearest-first search of the broadphase trees for casts that want the closest hit (internal
// to the physics module).
//
// Bullet's own tree ray test keeps the cast's length fixed, so every box along the whole
// segment reaches the narrow phase even after a close hit. This search goes down both of the
// broadphase's trees depth first, into the child the segment enters first, and asks `visit`
// after each leaf how far a hit still matters; a node entered beyond that is never opened
// (and a node put aside is dropped when the closest hit has come nearer than its entry since).
// A box that the segment enters beyond the closest hit so far can only hold farther hits, so
// the closest hit is the one Bullet's full search finds. Node boxes are the ones Bullet tests
// (widened by the cast shape's box for sweeps), with the same test, so no proxy is visited
// that Bullet would skip.
//
// Main thread (the physics world's queries); keeps its stack in a reused buffer.

#include <LinearMath/btAabbUtil2.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <vector>

namespace hw::physics {

// Visits the proxies whose boxes, widened by [shapeMin, shapeMax] (the cast shape's box around
// its centre; zero for a ray), the segment `from` -> `to` passes through, nearest first as
// far as the trees tell. `visit(btBroadphaseProxy&)` returns the fraction of the segment
// (0..1) below which hits still matter.
template <class Visit>
void searchNearestFirst(const btDbvtBroadphase& broadphase, const btVector3& from,
                        const btVector3& to, const btVector3& shapeMin, const btVector3& shapeMax,
                        Visit&& visit) {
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
    auto enters = [&](const btDbvtNode* node, btScalar& enter) {
        const btVector3 bounds[2] = {node->volume.Mins() - shapeMax,
                                     node->volume.Maxs() - shapeMin};
        return btRayAabb2(from, inverse, signs, bounds, enter, 0, limit);
    };

    struct Entry {
        const btDbvtNode* node;
        btScalar enter;
    };
    thread_local std::vector<Entry> stack;
    stack.clear();
    for (const btDbvt& tree : broadphase.m_sets) {
        btScalar enter;
        if (tree.m_root && enters(tree.m_root, enter)) stack.push_back({tree.m_root, enter});
    }
    while (!stack.empty()) {
        const Entry next = stack.back();
        stack.pop_back();
        if (!(next.enter < limit)) continue;  // the closest hit came nearer meanwhile
        const btDbvtNode* node = next.node;
        while (node->isinternal()) {
            btScalar enter[2];
            const bool in[2] = {enters(node->childs[0], enter[0]),
                                enters(node->childs[1], enter[1])};
            if (in[0] && in[1]) {
                const int nearer = enter[1] < enter[0] ? 1 : 0;
                stack.push_back({node->childs[1 - nearer], enter[1 - nearer]});
                node = node->childs[nearer];
            } else if (in[0] || in[1]) {
                node = node->childs[in[0] ? 0 : 1];
            } else {
                node = nullptr;
                break;
            }
        }
        if (!node) continue;
        // Distances come from two computations (box entry, narrow-phase fraction): a node is
        // dropped only when it starts clearly beyond the closest hit, never when rounding
        // might put a closer hit inside it.
        const btScalar fraction = visit(*static_cast<btBroadphaseProxy*>(node->data));
        limit = std::min(limit, fraction * length * btScalar(1.0001) + btScalar(1e-4));
    }
}

}  // namespace hw::physics
