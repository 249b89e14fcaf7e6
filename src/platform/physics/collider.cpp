/*
 * Keeps a collider's membership in the physics world in step with its enabled state, and tells the
 * world when the collider is edited. A shape edit only sets a flag and touches the world, while a
 * trigger change also marks attachments dirty and may reattach the collider at once. While world_
 * is null, the setters just record the new value.
 */
#include "platform/physics/collider.h"

#include "platform/engine/engine.h"
#include "platform/physics/internal/bullet_support.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

namespace hw::physics {

Collider::Collider() = default;

// Runs before the members are destroyed, so shape_ and object_ still exist while the world removes
// the collider.
Collider::~Collider() {
    if (world_) world_->remove(*this);
}

void Collider::onEnable() {
    if (auto* world = engine().findService<PhysicsWorld>()) world->add(*this);
}

void Collider::onDisable() {
    if (world_) world_->remove(*this);
}

void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (world_) {
        // A trigger leaves its body's shape for an object of its own, and back.
        world_->attachmentsDirty_ = true;
        if (object_) {
            world_->detach(*this);
            world_->attach(*this, world_->bodyFor(*this));
        }
        world_->touch();
    }
}

void Collider::shapeChanged() {
    shapeDirty_ = true;
    if (world_) world_->touch();
}

Bounds Collider::bounds() const {
    // Child indices hold once the shapes changed since the last sync are rebuilt.
    if (body_ && body_->compoundDirty_ && world_) world_->rebuildDirtyCompounds();
    const btCollisionObject* object = object_.get();
    if (!object && body_ && childIndex_ >= 0) {
        btVector3 lo, hi;
        const btCompoundShape& compound = *body_->compound_;
        // The child's transform is relative to the body, so the body's pose goes on the left.
        const btTransform pose =
            body_->body_->getWorldTransform() * compound.getChildTransform(childIndex_);
        compound.getChildShape(childIndex_)->getAabb(pose, lo, hi);
        return Bounds::fromMinMax(physics::toVec3(lo), physics::toVec3(hi));
    }
    if (!object || !shape_) return Bounds(transform().position(), Vec3(0));
    btVector3 lo, hi;
    shape_->getAabb(object->getWorldTransform(), lo, hi);
    return Bounds::fromMinMax(physics::toVec3(lo), physics::toVec3(hi));
}

}  // namespace hw::physics
