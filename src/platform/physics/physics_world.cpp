#include "platform/physics/physics_world.h"

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/internal/bullet_support.h"
#include "platform/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace hw::physics {

using physics::toBt;
using physics::toQuat;
using physics::toVec3;

// Kinds of Bullet collision objects, in their user index.
enum : int { kStaticCollider = 1, kBody = 2 };

namespace {

// A compound shape whose tree of child boxes is built once all children are in. Bullet's own
// tree takes each child as it is added and, for children in a row (a wall of boxes), grows
// one long branch: n children then cost n^2. Here the children go into the tree in an order
// that spreads them over the shape (bit-reversed indices), and the tree is then rebuilt top
// down, so it is balanced and building it costs n log n.
class BatchedCompound final : public btCompoundShape {
public:
    explicit BatchedCompound(int capacity) : btCompoundShape(false, capacity) {}

    void buildTree() {
        const int n = getNumChildShapes();
        void* memory = btAlignedAlloc(sizeof(btDbvt), 16);
        m_dynamicAabbTree = new (memory) btDbvt();
        unsigned bits = 0;
        while ((1u << bits) < static_cast<unsigned>(n)) ++bits;
        for (unsigned k = 0; k < (1u << bits); ++k) {
            unsigned i = 0;
            for (unsigned b = 0; b < bits; ++b) i |= ((k >> b) & 1u) << (bits - 1 - b);
            if (i >= static_cast<unsigned>(n)) continue;
            btCompoundShapeChild& child = m_children[static_cast<int>(i)];
            btVector3 lo, hi;
            child.m_childShape->getAabb(child.m_transform, lo, hi);
            child.m_node = m_dynamicAabbTree->insert(btDbvtVolume::FromMM(lo, hi),
                                                     reinterpret_cast<void*>(std::size_t(i)));
        }
        m_dynamicAabbTree->optimizeTopDown(8);
    }
};

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine), bt_(std::make_unique<Bullet>()) {
    // Gravity and drag are applied by applyVelocityTerms, with the semantics bodies promise.
    bt_->world.setGravity(btVector3(0, 0, 0));
    // Moved colliders look for contact pairs at the next step, not on every move: queries
    // need no pairs, and a frame that moves many colliders pays for the search once.
    bt_->broadphase.m_deferedcollide = true;
}

PhysicsWorld::~PhysicsWorld() {
    // Must run while bt_ is still alive, because removal calls into the Bullet world.
    shutdown();
}

PhysicsWorld& PhysicsWorld::setUp(Engine& engine) {
    if (auto* existing = engine.findService<PhysicsWorld>()) return *existing;
    return engine.addService<PhysicsWorld>(engine);
}

void PhysicsWorld::setGravity(const Vec3& g) {
    gravity_ = g;
    // fixedStep skips sleeping bodies, so without this a resting body would ignore the new
    // gravity.
    for (Rigidbody* b : bodies_) b->wakeUp();
}

// Each remove pops one entry, so both loops end, and a second call finds nothing to do. Colliders
// go first: removing a body while they are listed would attach them to a parent body or make them
// static for nothing.
void PhysicsWorld::shutdown() {
    while (!colliders_.empty()) remove(*colliders_.back());
    while (!bodies_.empty()) remove(*bodies_.back());
}

// ---------------------------------------------------------------------------------------------
// Membership

namespace {}  // namespace

Rigidbody* PhysicsWorld::bodyFor(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        if (auto it = bodiesByObject_.find(&t->gameObject()); it != bodiesByObject_.end()) {
            return it->second;
        }
    }
    return nullptr;
}

void PhysicsWorld::add(Collider& c) {
    c.world_ = this;
    c.worldIndex_ = colliders_.size();
    colliders_.push_back(&c);
    c.shapeDirty_ = true;
    // Under a body this builds the shape at once; a static or trigger collider gets its shape and
    // object at the next sync.
    attach(c, bodyFor(c));
    touch();
}

void PhysicsWorld::remove(Collider& c) {
    // Detach before the shape is released below, since the compound or the collision object points
    // to it without owning it.
    detach(c);
    // The last entry fills the freed slot and takes over its index, so removal is constant time
    // but list order is not kept. Removing index 1 of 4 moves the entry at 3 to 1.
    colliders_[c.worldIndex_] = colliders_.back();
    colliders_[c.worldIndex_]->worldIndex_ = c.worldIndex_;
    colliders_.pop_back();
    c.world_ = nullptr;
    c.shape_.reset();
    touch();
}

void PhysicsWorld::add(Rigidbody& b) {
    b.world_ = this;
    b.worldIndex_ = bodies_.size();
    bodies_.push_back(&b);
    // An object's first registered body is its body (a second one on it stays apart).
    bodiesByObject_.emplace(&b.gameObject(), &b);
    b.body_->setWorldTransform(toBt(b.transform().position(), b.transform().rotation()));
    b.syncedVersion_ = b.transform().worldVersion();
    attachmentsDirty_ = true;
    touch();
}

void PhysicsWorld::remove(Rigidbody& b) {
    bodies_[b.worldIndex_] = bodies_.back();
    bodies_[b.worldIndex_]->worldIndex_ = b.worldIndex_;
    bodies_.pop_back();
    b.world_ = nullptr;
    if (auto it = bodiesByObject_.find(&b.gameObject());
        it != bodiesByObject_.end() && it->second == &b) {
        bodiesByObject_.erase(it);
        for (const auto& other : b.gameObject().components()) {
            auto* next = dynamic_cast<Rigidbody*>(other.get());
            if (next && next->world_ == this) {
                bodiesByObject_.emplace(&b.gameObject(), next);
                break;
            }
        }
    }
    // Its colliders (triggers included, which only report it) go to a body further up, or
    // become static.
    for (Collider* c : colliders_) {
        if (c->body_ == &b) {
            detach(*c);
            attach(*c, bodyFor(*c));
        }
    }
    if (b.inBulletWorld_) bt_->world.removeRigidBody(b.body_.get());
    b.inBulletWorld_ = false;
    touch();
}

// A collider of a body is a child of the body's compound shape, unless it is a trigger: a
// trigger keeps an object of its own that follows its transform, so it never pushes.
void PhysicsWorld::attach(Collider& c, Rigidbody* body) {
    c.body_ = body;
    c.syncedVersion_ = 0;
    if (body && !c.isTrigger_) {
        c.bodySlot_ = body->colliders_.size();
        body->colliders_.push_back(&c);
        c.inCompound_ = true;
        body->compoundDirty_ = true;
        touch();
    }
}

void PhysicsWorld::detach(Collider& c) {
    if (c.object_) {
        bt_->world.removeCollisionObject(c.object_.get());
        c.object_.reset();
    }
    if (Rigidbody* b = c.body_; b && c.inCompound_) {
        // Taken out in constant time; the shape is rebuilt in the new order at the next sync.
        b->colliders_[c.bodySlot_] = b->colliders_.back();
        b->colliders_[c.bodySlot_]->bodySlot_ = c.bodySlot_;
        b->colliders_.pop_back();
        c.inCompound_ = false;
        c.childIndex_ = -1;
        b->compoundDirty_ = true;
        touch();
    }
    c.body_ = nullptr;
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) const {
    switch (object->getUserIndex()) {
        case kStaticCollider:
            return static_cast<Collider*>(object->getUserPointer());
        case kBody: {
            const auto* b = static_cast<const Rigidbody*>(object->getUserPointer());
            // Child indices match positions in colliders_ because rebuildCompound adds the
            // children in list order. An index outside the list is resolved only when the body has
            // a single collider; otherwise the answer would be ambiguous, so it is null.
            if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < b->colliders_.size()) {
                return b->colliders_[static_cast<std::size_t>(childIndex)];
            }
            return b->colliders_.size() == 1 ? b->colliders_.front() : nullptr;
        }
        default:
            return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Sync

namespace {
struct Pose {
    Vec3 position;
    Quat rotation;
};

// World pose of the shape's centre. The centre uses the signed scale, so a mirrored object mirrors
// its offset, while shapes are built from the absolute scale. At position (0, 1, 0), unrotated,
// with scale 2, a centre of (0, 0.5, 0) lands at (0, 2, 0).
Pose colliderPose(const Collider& c, const Vec3& center) {
    const Transform& t = c.transform();
    const Quat r = t.rotation();
    return {t.position() + r * (center * t.lossyScale()), r};
}

// Expresses a world pose in the body's frame. The body's scale is left out because world positions
// already include it: an unrotated body at x = 1 and a collider at x = 3 give an offset of 2,
// whatever the scale.
btTransform relativeTo(const Transform& body, const Pose& pose) {
    const Quat inv = glm::inverse(body.rotation());
    return toBt(inv * (pose.position - body.position()), inv * pose.rotation);
}
}  // namespace

void PhysicsWorld::rebuildDirtyCompounds() {
    for (Rigidbody* b : bodies_) {
        if (b->compoundDirty_) rebuildCompound(*b);
    }
}

void PhysicsWorld::rebuildCompound(Rigidbody& b) {
    b.compoundDirty_ = false;
    bt_->moved();
    if (b.inBulletWorld_) bt_->world.removeRigidBody(b.body_.get());
    b.inBulletWorld_ = false;
    auto compound = std::make_unique<BatchedCompound>(static_cast<int>(b.colliders_.size()));
    int index = 0;
    for (Collider* c : b.colliders_) {
        const Vec3 scale = glm::abs(c->transform().lossyScale());
        if (!c->shape_ || c->shapeDirty_ || scale != c->shapeScale_) {
            c->shape_ = c->makeShape(scale);
            c->shapeScale_ = scale;
            c->shapeDirty_ = false;
        }
        compound->addChildShape(relativeTo(b.transform(), colliderPose(*c, c->shapeCenter())),
                                c->shape_.get());
        c->childIndex_ = index++;
        c->syncedVersion_ = c->transform().worldVersion();
    }
    compound->buildTree();
    b.body_->setCollisionShape(compound.get());
    b.compound_ = std::move(compound);
    b.updateMassProperties();
    if (!b.colliders_.empty() && b.world_) {
        bt_->world.addRigidBody(b.body_.get());
        b.inBulletWorld_ = true;
    }
}

// Serves static colliders and all triggers, including those under a body. The shape must already
// exist.
void PhysicsWorld::addStaticObject(Collider& c) {
    c.object_ = std::make_unique<btCollisionObject>();
    c.object_->setUserIndex(kStaticCollider);
    c.object_->setUserPointer(&c);
    c.object_->setCollisionShape(c.shape_.get());
    c.object_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 (c.isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    const Pose pose = colliderPose(c, c.shapeCenter());
    c.object_->setWorldTransform(toBt(pose.position, pose.rotation));
    // Static objects are masked out against each other, so they form no pairs among themselves.
    bt_->world.addCollisionObject(c.object_.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void PhysicsWorld::syncCollider(Collider& c) {
    bt_->moved();
    const Transform& t = c.transform();
    const Vec3 scale = glm::abs(t.lossyScale());
    const bool reshape = c.shapeDirty_ || scale != c.shapeScale_ || !c.shape_;
    if (c.childIndex_ >= 0) {
        if (reshape) {
            // A child's shape cannot be replaced alone; the whole compound is rebuilt and this
            // collider's version is recorded there.
            c.shapeDirty_ = true;
            rebuildCompound(*c.body_);
            return;
        }
        Rigidbody& b = *c.body_;
        b.compound_->updateChildTransform(
            c.childIndex_, relativeTo(b.transform(), colliderPose(c, c.shapeCenter())), true);
        if (b.inBulletWorld_) bt_->world.updateSingleAabb(b.body_.get());
        c.syncedVersion_ = t.worldVersion();
        return;
    }
    if (reshape) {
        c.shape_ = c.makeShape(scale);
        c.shapeScale_ = scale;
        c.shapeDirty_ = false;
        // The object was registered with the old shape, so it is dropped and addStaticObject makes
        // a fresh one below.
        if (c.object_) {
            bt_->world.removeCollisionObject(c.object_.get());
            c.object_.reset();
        }
    }
    c.syncedVersion_ = t.worldVersion();
    if (!c.object_) {
        addStaticObject(c);
        return;
    }
    const Pose pose = colliderPose(c, c.shapeCenter());
    c.object_->setWorldTransform(toBt(pose.position, pose.rotation));
    bt_->world.updateSingleAabb(c.object_.get());
}

// Moves the body to its transform as a teleport: the interpolation pose is set too, so Bullet does
// not see the jump as motion, and the velocities are kept. Activation lets a sleeping body react
// to its new surroundings.
void PhysicsWorld::syncBody(Rigidbody& b) {
    bt_->moved();
    const Transform& t = b.transform();
    b.syncedVersion_ = t.worldVersion();
    const btTransform pose = toBt(t.position(), t.rotation());
    b.body_->setWorldTransform(pose);
    b.body_->setInterpolationWorldTransform(pose);
    b.body_->activate(true);
    if (b.inBulletWorld_) bt_->world.updateSingleAabb(b.body_.get());
}

void PhysicsWorld::syncTransforms() {
    if (!pending_ && !attachmentsDirty_ && syncedChangeCount_ == Transform::changeCount()) return;
    // Added, removed or reshaped colliders and bodies (pending_) and new attachments change
    // the proxies; re-posed ones are counted where they are synced.
    if (pending_ || attachmentsDirty_) bt_->moved();
    if (attachmentsDirty_) {
        attachmentsDirty_ = false;
        for (Collider* c : colliders_) {
            Rigidbody* want = bodyFor(*c);
            if (want != c->body_ || c->inCompound_ != (want && !c->isTrigger_)) {
                detach(*c);
                attach(*c, want);
            }
        }
    }
    rebuildDirtyCompounds();
    // Bodies first: their colliders' poses are relative to them.
    for (Rigidbody* b : bodies_) {
        if (b->syncedVersion_ != b->transform().worldVersion()) syncBody(*b);
    }
    for (Collider* c : colliders_) {
        if (c->shapeDirty_ || c->syncedVersion_ != c->transform().worldVersion() ||
            (!c->object_ && c->childIndex_ < 0)) {
            syncCollider(*c);
        }
    }
    // Trees grown one insertion at a time search poorly: after the number of colliders has
    // doubled they are rebuilt top-down once (the fixed steps keep them in shape as they move).
    if (colliders_.size() >= 2 * optimizedColliders_ + kOptimizeAfter) {
        bt_->broadphase.optimize();
        optimizedColliders_ = colliders_.size();
    }
    pending_ = false;
    syncedChangeCount_ = Transform::changeCount();
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::applyVelocityTerms(Rigidbody& b, float dt) {
    btRigidBody& body = *b.body_;
    // Accelerations are scaled by dt, velocity changes are not. From rest, gravity -9.81 over 0.02
    // s gives -0.1962; a drag of 1 then divides by 1.02, leaving about -0.1924.
    const btVector3 gravity = b.useGravity_ ? toBt(gravity_) : btVector3(0, 0, 0);
    btVector3 v = body.getLinearVelocity() + (gravity + toBt(b.pendingAcceleration_)) * dt +
                  toBt(b.pendingVelocityChange_);
    btVector3 w = body.getAngularVelocity() + toBt(b.pendingAngularAcceleration_) * dt +
                  toBt(b.pendingAngularChange_);
    // Dividing rather than subtracting means that even a huge drag slows the body without
    // reversing it.
    v *= 1.0f / (1.0f + b.drag_ * dt);
    w *= 1.0f / (1.0f + b.angularDrag_ * dt);
    if (b.freezeRotation_) w.setZero();
    body.setLinearVelocity(v);
    body.setAngularVelocity(w);
    // Cleared so that a force acts for one step only.
    b.pendingAcceleration_ = b.pendingVelocityChange_ = Vec3(0);
    b.pendingAngularAcceleration_ = b.pendingAngularChange_ = Vec3(0);
}

void PhysicsWorld::writeBack(Rigidbody& b, float dt) {
    btRigidBody& body = *b.body_;
    if (!b.inBulletWorld_) {
        // No shape to collide with: integrate the pose here.
        btTransform pose = body.getWorldTransform();
        pose.setOrigin(pose.getOrigin() + body.getLinearVelocity() * dt);
        const btVector3 w = body.getAngularVelocity();
        if (!w.fuzzyZero()) {
            btQuaternion q = pose.getRotation();
            // First-order quaternion integration, normalised below to undo the drift in length. A
            // spin of 2 rad/s about y for 0.02 s adds 0.02 to y, which is a turn of about 0.04
            // rad.
            q += btQuaternion(w.x(), w.y(), w.z(), 0) * q * (0.5f * dt);
            pose.setRotation(q.normalized());
        }
        body.setWorldTransform(pose);
    }
    const btTransform& pose = body.getWorldTransform();
    Transform& t = b.transform();
    t.setPositionAndRotation(toVec3(pose.getOrigin()), toQuat(pose.getRotation()));
    // Without this the next sync would take the written pose for an outside move and reactivate
    // the body, so it could not come to rest.
    b.syncedVersion_ = t.worldVersion();
}

void PhysicsWorld::fixedStep(float dt) {
    syncTransforms();
    for (Rigidbody* b : bodies_) {
        if (!b->isKinematic_ && b->body_->isActive()) applyVelocityTerms(*b, dt);
    }
    // Zero substeps makes Bullet advance by exactly dt in one step, with no accumulator of its
    // own.
    bt_->world.stepSimulation(dt, 0, dt);
    for (Rigidbody* b : bodies_) {
        // Checked again because the step can wake bodies or put them to sleep. Kinematic bodies
        // are left out, as their transforms drive them.
        if (!b->isKinematic_ && b->body_->isActive()) {
            writeBack(*b, dt);
            bt_->moved();
        }
    }
}

}  // namespace hw::physics
