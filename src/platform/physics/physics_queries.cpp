// Ray and box casts of PhysicsWorld.
#include "platform/physics/physics_world.h"

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/internal/bullet_support.h"
#include "platform/physics/internal/nearest_first_search.h"
#include "platform/physics/rigidbody.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btTransformUtil.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace hw::physics {

using physics::toBt;
using physics::toVec3;

namespace {

// The child (compound bodies) or -1 behind a Bullet hit's shape info.
int childIndexOf(const btCollisionWorld::LocalShapeInfo* info) {
    // On a body, Bullet puts the compound child's index here. For a static mesh collider the
    // number can be a triangle instead, which does no harm because colliderOf ignores the index of
    // static objects.
    return info ? info->m_triangleIndex : -1;
}

// A hit's normal in world space.
Vec3 worldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
    // Bullet says per hit whether the normal is already in world space. If not, the object's
    // rotation alone is applied, since a direction must not pick up the object's position.
    const btVector3 n = inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
    return math::normalize(toVec3(n));
}

// Collects hits: the nearest one, or the nearest per collider. Hits are compared by their
// fraction of the cast, as Bullet reports them (two fractions may round to one distance).
class HitCollector {
public:
    explicit HitCollector(bool all) : all_(all) {}

    // Returns the fraction below which later hits still matter.
    float add(const RaycastHit& hit, float fraction, float current) {
        // The return value goes back to Bullet as the cast's new limit. In nearest mode it shrinks
        // to the best fraction so far, so farther objects can be skipped; in all mode the current
        // limit comes back unchanged, or a near collider would hide those behind it.
        if (!all_) {
            // The strict comparison keeps the first reported hit when two fractions are equal.
            if (hits_.empty() || fraction < hits_.front().fraction)
                hits_.assign(1, {hit, fraction});
            return hits_.front().fraction;
        }
        // A mesh or compound can report one collider several times, so each collider owns one
        // slot. With A at 0.6, B at 0.4, then A at 0.2, slot 0 is overwritten and the list holds A
        // 0.2, B 0.4. The stored slots stay valid because in this mode hits_ is only appended to
        // or overwritten in place until take().
        auto [it, fresh] = index_.try_emplace(hit.collider.get(), hits_.size());
        if (fresh) {
            hits_.push_back({hit, fraction});
        } else if (fraction < hits_[it->second].fraction) {
            hits_[it->second] = {hit, fraction};
        }
        return current;
    }

    std::vector<RaycastHit> take() {
        // Bullet reports hits in no useful order, so they are sorted here; equal fractions keep
        // the order in which their colliders were first hit. The sort leaves index_ out of step
        // and the hits are moved out below, so take() has to be the last call on a collector.
        std::stable_sort(hits_.begin(), hits_.end(),
                         [](const Found& a, const Found& b) { return a.fraction < b.fraction; });
        std::vector<RaycastHit> out;
        out.reserve(hits_.size());
        for (Found& f : hits_) out.push_back(std::move(f.hit));
        return out;
    }

private:
    struct Found {
        RaycastHit hit;
        float fraction;
    };
    bool all_;
    std::vector<Found> hits_;
    // Slot in hits_ for each collider, filled in all mode alone.
    std::unordered_map<const Collider*, std::size_t> index_;
};

}  // namespace

// The filter that ray and sweep callbacks put every reported hit through. It refers to the world,
// so it must not outlive the query call.
struct PhysicsWorld::Query {
    const PhysicsWorld& world;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    // Empty for rays; sweeps fill it with the colliders the shape already overlaps at its start.
    std::unordered_set<const Collider*> excluded;

    // Null means the hit is to be ignored. The callbacks then leave the closest fraction alone, so
    // a filtered collider does not block the ones behind it.
    Collider* accept(const btCollisionObject* object, int child) const {
        Collider* c = world.colliderOf(object, child);
        if (!c || excluded.contains(c) || !world.accepts(*c, mask, triggers)) return nullptr;
        return c;
    }
};

bool PhysicsWorld::accepts(const Collider& c, LayerMask mask,
                           QueryTriggerInteraction triggers) const {
    // The layer mask applies to triggers and solid colliders alike; the trigger setting matters
    // only for triggers that passed it.
    if (!mask.contains(c.gameObject().layer())) return false;
    if (!c.isTrigger()) return true;
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
}

float PhysicsWorld::castLength(const Vec3& origin, float maxDistance) const {
    if (std::isfinite(maxDistance)) return maxDistance;
    btVector3 lo, hi;
    bt_->broadphase.getBroadphaseAabb(lo, hi);
    if (lo.x() > hi.x()) return 0;  // nothing in the world
    const Vec3 center = toVec3((lo + hi) * 0.5f);
    const float radius = glm::length(toVec3(hi - lo)) * 0.5f;
    return glm::length(origin - center) + radius + 1.0f;
}

std::vector<RaycastHit> PhysicsWorld::rayHits(const Ray& ray, float maxDistance, LayerMask mask,
                                              QueryTriggerInteraction triggers, bool all) {
    // Must come first: castLength reads the broadphase bounds and the search reads its trees, and
    // both would be stale for colliders moved since the last sync.
    syncTransforms();
    const Vec3 dir = math::normalize(ray.direction);
    // Written as a negated comparison so that a NaN distance is turned away along with zero and
    // negative ones.
    if (dir == Vec3(0) || !(maxDistance > 0)) return {};
    const float length = castLength(ray.origin, maxDistance);
    if (length <= 0) return {};

    struct Callback final : btCollisionWorld::RayResultCallback {
        Query query;
        HitCollector hits;
        Ray ray;
        float length;
        Callback(Query q, bool all, Ray r, float l)
            : query(std::move(q)), hits(all), ray(r), length(l) {
            // Triangle meshes are one-sided, as rays from inside a closed mesh expect.
            m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
        }
        // Bullet's group and mask bits are bypassed. The colliders of one body can sit on
        // different layers, so the choice is made per hit in accept, once the child is known.
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                                 bool normalInWorldSpace) override {
            Collider* c = query.accept(r.m_collisionObject, childIndexOf(r.m_localShapeInfo));
            // A ray that starts inside a convex collider does not hit it.
            if (!c || r.m_hitFraction <= 0) return m_closestHitFraction;
            // Fractions run along the whole cast: 0.25 of a length of 20 is a distance of 5. The
            // callback's ray holds the normalized direction, so the same number also gives the hit
            // point.
            const float distance = r.m_hitFraction * length;
            m_collisionObject = r.m_collisionObject;
            m_closestHitFraction =
                hits.add({c, ray.origin + ray.direction * distance,
                          worldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace),
                          distance},
                         r.m_hitFraction, m_closestHitFraction);
            return m_closestHitFraction;
        }
    };

    Callback cb(Query{*this, mask, triggers, {}}, all, Ray{ray.origin, dir}, length);
    const btVector3 from = toBt(ray.origin);
    const btVector3 to = toBt(ray.origin + dir * length);
    if (all) {
        bt_->world.rayTest(from, to, cb);
    } else {
        // The closest hit: the search stops at it (Bullet's own test would go the whole way).
        const btTransform fromPose(btQuaternion::getIdentity(), from);
        const btTransform toPose(btQuaternion::getIdentity(), to);
        // Tests one object and returns the closest fraction so far, which tells the search how
        // much of the ray is still worth visiting.
        auto visit = [&](btBroadphaseProxy& proxy) {
            auto* object = static_cast<btCollisionObject*>(proxy.m_clientObject);
            if (cb.needsCollision(object->getBroadphaseHandle())) {
                btCollisionWorld::rayTestSingle(fromPose, toPose, object,
                                                object->getCollisionShape(),
                                                object->getWorldTransform(), cb);
            }
            return cb.m_closestHitFraction;
        };
        // A ray has no thickness, so the tree's boxes are not widened.
        const btVector3 none(0, 0, 0);
        if (const ProxyTree* tree = bt_->currentTree()) {
            physics::searchNearestFirst(*tree, from, to, none, none, visit);
        } else {
            physics::searchNearestFirst(BulletTrees{bt_->broadphase}, from, to, none, none, visit);
        }
    }
    return cb.hits.take();
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                                QueryTriggerInteraction triggers) {
    auto hits = rayHits(ray, maxDistance, mask, triggers, false);
    // In nearest mode the collector holds at most one hit.
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                                 QueryTriggerInteraction triggers) {
    return rayHits(ray, maxDistance, mask, triggers, true);
}

// Works in two passes: a contact test at the start pose gathers the colliders to leave out, then
// the shape is swept and the rest are reported. The object given as ignore is skipped in both.
std::vector<RaycastHit> PhysicsWorld::sweepHits(const btConvexShape& shape, const Vec3& center,
                                                const Quat& orientation, const Vec3& direction,
                                                float maxDistance, LayerMask mask,
                                                QueryTriggerInteraction triggers, bool all,
                                                const btCollisionObject* ignore) {
    syncTransforms();
    const Vec3 dir = math::normalize(direction);
    if (dir == Vec3(0) || !(maxDistance > 0)) return {};
    const float length = castLength(center, maxDistance);
    if (length <= 0) return {};
    const Quat rotation = glm::normalize(orientation);
    const btTransform from = toBt(center, rotation);
    // Both ends share one rotation, so the shape slides without turning.
    const btTransform to = toBt(center + dir * length, rotation);

    // Declared outside the block below because the first pass fills its excluded set and the sweep
    // callback then keeps a reference to it.
    Query query{*this, mask, triggers, {}};

    // What the shape overlaps where it starts is left out.
    {
        // A temporary object that is not added to the world. The const_cast is there because
        // setCollisionShape takes a non-const pointer.
        btCollisionObject probe;
        probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
        probe.setWorldTransform(from);
        struct Overlaps final : btCollisionWorld::ContactResultCallback {
            const PhysicsWorld& world;
            const btCollisionObject* ignore;
            std::unordered_set<const Collider*>& out;
            Overlaps(const PhysicsWorld& w, const btCollisionObject* i,
                     std::unordered_set<const Collider*>& o)
                : world(w), ignore(i), out(o) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return static_cast<const btCollisionObject*>(proxy->m_clientObject) != ignore;
            }
            const btCollisionObject* probe = nullptr;
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int,
                                     int indexA, const btCollisionObjectWrapper* b, int,
                                     int indexB) override {
                // A negative distance means penetration. A collider that is merely touched, at
                // distance 0, is not excluded here.
                if (cp.getDistance() >= 0) return 0;
                // Bullet may pass the pair in either order, so the probe is recognised by its
                // address and the child index is taken from the other side. Exclusion is per
                // collider: overlapping one child of a body leaves its other children open to the
                // sweep.
                const bool probeFirst = a->getCollisionObject() == probe;
                const btCollisionObject* other =
                    probeFirst ? b->getCollisionObject() : a->getCollisionObject();
                if (const Collider* c = world.colliderOf(other, probeFirst ? indexB : indexA)) {
                    out.insert(c);
                }
                return 0;
            }
        } overlaps(*this, ignore, query.excluded);
        // Has to be set before contactTest, whose results are compared with it.
        overlaps.probe = &probe;
        bt_->world.contactTest(&probe, overlaps);
    }

    struct Callback final : btCollisionWorld::ConvexResultCallback {
        Query& query;
        HitCollector hits;
        Vec3 center, dir;
        float length;
        const btCollisionObject* ignore;
        Callback(Query& q, bool all, Vec3 c, Vec3 d, float l, const btCollisionObject* i)
            : query(q), hits(all), center(c), dir(d), length(l), ignore(i) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return static_cast<const btCollisionObject*>(proxy->m_clientObject) != ignore;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                 bool normalInWorldSpace) override {
            Collider* c = query.accept(r.m_hitCollisionObject, childIndexOf(r.m_localShapeInfo));
            if (!c || r.m_hitFraction <= 0) return m_closestHitFraction;
            // Despite its name, Bullet gives m_hitPointLocal in world space for sweeps, so it is
            // used untransformed. The distance is how far the shape travelled, not how far the hit
            // point lies from its centre: fraction 0.5 of a length of 8 gives 4.
            m_closestHitFraction = hits.add(
                {c, toVec3(r.m_hitPointLocal),
                 worldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace),
                 r.m_hitFraction * length},
                r.m_hitFraction, m_closestHitFraction);
            return m_closestHitFraction;
        }
    };

    Callback cb(query, all, center, dir, length, ignore);
    if (all) {
        bt_->world.convexSweepTest(&shape, from, to, cb, 0);
    } else {
        // The closest hit: the search stops at it. The shape's box is the one Bullet's sweep
        // widens the tree's boxes by (the shape turned as it starts).
        btVector3 linear, angular, shapeMin, shapeMax;
        btTransformUtil::calculateVelocity(from, to, 1, linear, angular);
        // Rotation without position, so the box computed next is relative to the shape's centre
        // and can widen the tree's boxes anywhere along the path. Half extents (1,2,3) turned 90
        // degrees about Y become roughly (3,2,1).
        const btTransform turned(from.getRotation());
        shape.calculateTemporalAabb(turned, btVector3(0, 0, 0), angular, 1, shapeMin, shapeMax);
        auto visit = [&](btBroadphaseProxy& proxy) {
            auto* object = static_cast<btCollisionObject*>(proxy.m_clientObject);
            if (cb.needsCollision(object->getBroadphaseHandle())) {
                btCollisionWorld::objectQuerySingle(&shape, from, to, object,
                                                    object->getCollisionShape(),
                                                    object->getWorldTransform(), cb, 0);
            }
            return cb.m_closestHitFraction;
        };
        if (const ProxyTree* tree = bt_->currentTree()) {
            physics::searchNearestFirst(*tree, from.getOrigin(), to.getOrigin(), shapeMin, shapeMax,
                                        visit);
        } else {
            physics::searchNearestFirst(BulletTrees{bt_->broadphase}, from.getOrigin(),
                                        to.getOrigin(), shapeMin, shapeMax, visit);
        }
    }
    return cb.hits.take();
}

// Reports each contact point between the shape and solid colliders at one pose, so one collider
// may appear several times. Normals point from the other collider towards the shape; distances are
// negative where they penetrate. No layer mask applies.
std::vector<PhysicsWorld::Contact> PhysicsWorld::contacts(const btConvexShape& shape,
                                                          const Vec3& center,
                                                          const Quat& orientation, float reach,
                                                          const btCollisionObject* ignore) {
    syncTransforms();
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(toBt(center, glm::normalize(orientation)));
    struct Callback final : btCollisionWorld::ContactResultCallback {
        const PhysicsWorld& world;
        const btCollisionObject* ignore;
        const btCollisionObject* probe;
        std::vector<Contact> out;
        Callback(const PhysicsWorld& w, const btCollisionObject* i, const btCollisionObject* p)
            : world(w), ignore(i), probe(p) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return static_cast<const btCollisionObject*>(proxy->m_clientObject) != ignore;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int,
                                 int indexA, const btCollisionObjectWrapper* b, int,
                                 int indexB) override {
            const bool probeFirst = a->getCollisionObject() == probe;
            const btCollisionObject* other =
                probeFirst ? b->getCollisionObject() : a->getCollisionObject();
            const Collider* c = world.colliderOf(other, probeFirst ? indexB : indexA);
            if (!c || c->isTrigger()) return 0;
            // Bullet's normal points from B towards A.
            const Vec3 n = math::normalize(toVec3(cp.m_normalWorldOnB));
            // A probe resting on a floor gets (0,1,0) when it is A; as B it is given (0,-1,0),
            // which is flipped to the same result.
            out.push_back({probeFirst ? n : -n, cp.getDistance()});
            return 0;
        }
    } cb(*this, ignore, &probe);
    // Gaps up to reach are reported as well as overlaps; a negative reach counts as 0.
    cb.m_closestDistanceThreshold = std::max(reach, 0.0f);
    bt_->world.contactTest(&probe, cb);
    // The vector is a member of cb, not a local, so without the explicit move it would be copied.
    return std::move(cb.out);
}

std::optional<RaycastHit> PhysicsWorld::boxCast(const Vec3& center, const Vec3& halfExtents,
                                                const Vec3& direction, const Quat& orientation,
                                                float maxDistance, LayerMask mask,
                                                QueryTriggerInteraction triggers) {
    // Kept in a local because sweepHits takes just a reference to the shape, which has to live
    // until the sweep ends.
    const auto box = physics::makeBoxShape(halfExtents);
    auto hits = sweepHits(*box, center, orientation, direction, maxDistance, mask, triggers, false,
                          nullptr);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::boxCastAll(const Vec3& center, const Vec3& halfExtents,
                                                 const Vec3& direction, const Quat& orientation,
                                                 float maxDistance, LayerMask mask,
                                                 QueryTriggerInteraction triggers) {
    const auto box = physics::makeBoxShape(halfExtents);
    return sweepHits(*box, center, orientation, direction, maxDistance, mask, triggers, true,
                     nullptr);
}

}  // namespace hw::physics
