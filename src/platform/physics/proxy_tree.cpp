/*
 * Builds a bounding-box tree over a Bullet world's collision objects, stored as one flat array of
 * nodes. Boxes are copied, so the tree describes the world as it was at the build. Splitting
 * reorders items_, while proxies_ keeps its order so that leaves can refer to it by index.
 */
#include "platform/physics/internal/proxy_tree.h"

#include <algorithm>

namespace hw::physics {

void ProxyTree::build(const btCollisionWorld& world) {
    nodes_.clear();
    proxies_.clear();
    items_.clear();
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
        if (!proxy) continue;
        items_.push_back({proxy->m_aabbMin, proxy->m_aabbMax,
                          (proxy->m_aabbMin + proxy->m_aabbMax) * btScalar(0.5),
                          std::int32_t(proxies_.size())});
        proxies_.push_back(proxy);
    }
    // A binary tree with n leaves has 2n - 1 nodes, so this is enough for the whole build.
    nodes_.reserve(items_.size() * 2);
    if (!items_.empty()) build(items_.data(), items_.data() + items_.size());
}

// Depth first: this node, its first half, then its second half; halves split at the median
// of the box centres along their longest spread.
void ProxyTree::build(Item* begin, Item* end) {
    btVector3 min = begin->min, max = begin->max;
    btVector3 low = begin->centre, high = begin->centre;
    for (const Item* i = begin + 1; i < end; ++i) {
        min.setMin(i->min);
        max.setMax(i->max);
        low.setMin(i->centre);
        high.setMax(i->centre);
    }
    const std::size_t index = nodes_.size();
    nodes_.push_back({{min.x(), min.y(), min.z()},
                      -1,
                      {max.x(), max.y(), max.z()},
                      end - begin == 1 ? begin->proxy : -1});
    if (end - begin == 1) return;
    const int axis = (high - low).maxAxis();
    // Splitting by count leaves neither half empty, even when all centres coincide, so the
    // recursion ends.
    Item* middle = begin + (end - begin) / 2;
    std::nth_element(begin, middle, end, [axis](const Item& a, const Item& b) {
        return a.centre[axis] < b.centre[axis];
    });
    build(begin, middle);
    // The first child is at index + 1, so only the second needs storing. With three items the root
    // is 0, its single leaf 1, and second becomes 2.
    nodes_[index].second = std::int32_t(nodes_.size());
    build(middle, end);
}

}  // namespace hw::physics
