#pragma once
// ProxyTree: a bounding-box tree over the broadphase proxies of a Bullet world, built top-down
// into one array (internal to the physics module), for the closest-hit casts to walk instead of
// the broadphase's own trees.
//
// Bullet allocates each tree node on its own and keeps its trees in shape by moving nodes
// about on every step, so a cast through a large scene spends most of its time waiting for
// scattered nodes. Here a node is 32 bytes, its first child follows it and the second is an
// index, so a walk reads memory nearly in order. Leaves hold the proxies' own boxes (Bullet's
// tree boxes may be wider), which contain their shapes, so a walk reaches every proxy a cast
// can hit. The tree is a snapshot: the physics world builds it when the proxies have kept
// their boxes long enough to pay for it, and walks Bullet's trees while it is out of date.
//
// Owned by the physics world; main thread only.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace hw::physics {

class ProxyTree {
public:
    using Node = std::int32_t;

    // Rebuilds the tree over the broadphase proxies of every object in `world`.
    void build(const btCollisionWorld& world);
    bool empty() const { return nodes_.empty(); }

    // The interface of searchNearestFirst (nearest_first_search.h).
    template <class Fn>
    void forEachRoot(Fn&& fn) const {
        if (!nodes_.empty()) fn(Node(0));
    }
    bool isLeaf(Node n) const { return nodes_[std::size_t(n)].proxy >= 0; }
    // The first child follows its parent; the second is stored.
    Node child(Node n, int i) const { return i == 0 ? n + 1 : nodes_[std::size_t(n)].second; }
    void bounds(Node n, btVector3& min, btVector3& max) const {
        const Box& b = nodes_[std::size_t(n)];
        min.setValue(b.min[0], b.min[1], b.min[2]);
        max.setValue(b.max[0], b.max[1], b.max[2]);
    }
    btBroadphaseProxy& proxy(Node n) const {
        return *proxies_[std::size_t(nodes_[std::size_t(n)].proxy)];
    }

private:
    struct Box {
        btScalar min[3];
        std::int32_t second;  // internal nodes: index of the second child
        btScalar max[3];
        std::int32_t proxy;  // leaves: index into proxies_; -1 for internal nodes
    };
    struct Item {
        btVector3 min, max, centre;
        std::int32_t proxy;
    };
    void build(Item* begin, Item* end);

    std::vector<Box> nodes_;
    std::vector<btBroadphaseProxy*> proxies_;
    std::vector<Item> items_;  // reused while building
};

}  // namespace hw::physics
