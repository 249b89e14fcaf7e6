#pragma once
// PhysicsWorld: the engine service that runs Bullet: it keeps every enabled collider and
// rigid body in one Bullet world, steps it once per fixed step (Time::fixedDeltaTime, 0.02 s)
// and answers ray and box casts.
//
// Colliders follow their transforms: before each fixed step and before each query the world
// syncs every collider whose transform changed (one counter read when nothing moved), so a
// query sees an object moved earlier in the same frame. Add it to an engine with
// PhysicsWorld::setUp(engine). Main thread only.

#include "platform/engine/layers.h"
#include "platform/engine/math.h"
#include "platform/engine/service.h"
#include "platform/physics/raycast_hit.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class btCollisionObject;
class btConvexShape;
class btDiscreteDynamicsWorld;

namespace hw {
class Engine;
}  // namespace hw

namespace hw::physics {

class Collider;
class Rigidbody;

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

class PhysicsWorld final : public EngineService {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    // The engine's physics world, added on first call.
    static PhysicsWorld& setUp(Engine& engine);

    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g);
    // Whether queries report trigger colliders when they ask to use the global setting.
    bool queriesHitTriggers = true;

    // The nearest collider along the ray within maxDistance (infinite by default) on a
    // layer in `mask`. The ray's direction need not be normalised; a zero one finds nothing.
    std::optional<RaycastHit> raycast(
        const Ray& ray, float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first (one hit per collider).
    std::vector<RaycastHit> raycastAll(
        const Ray& ray, float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Sweeps a box (half extents, orientation) from `center` along `direction`; the first
    // collider it touches. Colliders that already overlap the box at the start are not
    // reported. hit.distance is how far the box's centre travelled; hit.point lies on the
    // collider's surface.
    std::optional<RaycastHit> boxCast(
        const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
        const Quat& orientation = Quat(1, 0, 0, 0), float maxDistance = kInfinity,
        LayerMask mask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the box sweeps into, nearest first.
    std::vector<RaycastHit> boxCastAll(
        const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
        const Quat& orientation = Quat(1, 0, 0, 0), float maxDistance = kInfinity,
        LayerMask mask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Brings every collider and body to its transform's current pose.
    void syncTransforms();

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t rigidbodyCount() const { return bodies_.size(); }

    void fixedStep(float dt) override;
    void shutdown() override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    struct Query;

    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& b);
    void remove(Rigidbody& b);
    // Something changed that the change counter does not show (a shape, an attachment).
    void touch() { pending_ = true; }

    // The registered body a collider belongs to: the nearest on its object or a parent.
    Rigidbody* bodyFor(const Collider& c) const;
    void attach(Collider& c, Rigidbody* body);
    void detach(Collider& c);
    void rebuildCompound(Rigidbody& b);
    // Rebuilds the compound shapes whose colliders changed since the last sync: adding or
    // removing n colliders of one body costs one rebuild, not n.
    void rebuildDirtyCompounds();
    void syncCollider(Collider& c);
    void syncBody(Rigidbody& b);
    void addStaticObject(Collider& c);
    void applyVelocityTerms(Rigidbody& b, float dt);
    void writeBack(Rigidbody& b, float dt);
    // The collider behind a Bullet hit (child index for compound bodies).
    Collider* colliderOf(const btCollisionObject* object, int childIndex) const;
    bool accepts(const Collider& c, LayerMask mask, QueryTriggerInteraction triggers) const;
    // Length to use for a cast of `maxDistance` from `origin`: infinite casts stop just
    // beyond everything in the world, so Bullet works with finite, well-scaled numbers.
    float castLength(const Vec3& origin, float maxDistance) const;
    std::vector<RaycastHit> rayHits(const Ray& ray, float maxDistance, LayerMask mask,
                                    QueryTriggerInteraction triggers, bool all);
    std::vector<RaycastHit> sweepHits(const btConvexShape& shape, const Vec3& center,
                                      const Quat& orientation, const Vec3& direction,
                                      float maxDistance, LayerMask mask,
                                      QueryTriggerInteraction triggers, bool all,
                                      const btCollisionObject* ignore);
    // Where a convex shape at `center` touches a non-trigger collider or comes within
    // `reach` of it: per contact, the normal pointing out of that collider and the distance
    // (negative while the shape is inside).
    struct Contact {
        Vec3 normal;
        float distance;
    };
    std::vector<Contact> contacts(const btConvexShape& shape, const Vec3& center,
                                  const Quat& orientation, float reach,
                                  const btCollisionObject* ignore);

    struct Bullet;
    Engine* engine_;
    std::unique_ptr<Bullet> bt_;
    Vec3 gravity_{0, -9.81f, 0};
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    // The registered bodies by object, so finding a collider's body costs its depth in the
    // hierarchy, not the components of every object above it.
    std::unordered_map<const SceneObject*, Rigidbody*> bodiesByObject_;
    std::uint64_t syncedChangeCount_ = 0;
    // Colliders when the broadphase trees were last rebuilt; more than this many new ones
    // (and twice as many in all) start a rebuild.
    static constexpr std::size_t kOptimizeAfter = 64;
    std::size_t optimizedColliders_ = 0;
    bool pending_ = true;
    bool attachmentsDirty_ = false;
};

}  // namespace hw::physics
