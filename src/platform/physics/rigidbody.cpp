/*
 * Wraps a Bullet rigid body with its settings and the forces waiting for the next fixed step. The
 * Bullet body exists from construction, so mass and velocity can be set before onEnable adds it to
 * a PhysicsWorld. Forces are only summed here, whereas velocity setters write to Bullet at once.
 * Pose is read from the transform, velocity from Bullet.
 */
#include "platform/physics/rigidbody.h"

#include "platform/engine/engine.h"
#include "platform/physics/internal/bullet_support.h"
#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace hw::physics {

using physics::toBt;
using physics::toQuat;
using physics::toVec3;

namespace {
constexpr float kMinMass = 1e-7f;
// Friction of surfaces that touch a body (no per-surface materials yet).
constexpr float kFriction = 0.6f;
}  // namespace

// The info carries no inertia; updateMassProperties supplies it. The body keeps a raw pointer to
// the compound, which is declared before body_ and so destroyed after it.
Rigidbody::Rigidbody() : compound_(std::make_unique<btCompoundShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get());
    info.m_friction = kFriction;
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserIndex(2);  // PhysicsWorld's kind "body"
    body_->setUserPointer(this);
    updateMassProperties();
}

// The world keeps raw pointers to its bodies, so one that is still registered has to leave before
// its memory goes.
Rigidbody::~Rigidbody() {
    if (world_) world_->remove(*this);
}

void Rigidbody::onEnable() {
    if (auto* world = engine().findService<PhysicsWorld>()) world->add(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->remove(*this);
}

// Bullet takes mass 0 as immovable. mass_ itself is kept, so a body that stops being kinematic
// gets its mass back.
void Rigidbody::updateMassProperties() {
    if (isKinematic_) {
        body_->setMassProps(0, btVector3(0, 0, 0));
    } else {
        // A solid cube of side 1 has inertia m * (1 + 1) / 12 = m / 6 about each axis.
        btVector3 inertia(mass_ / 6, mass_ / 6, mass_ / 6);  // a unit cube without colliders
        if (compound_->getNumChildShapes() > 0) compound_->calculateLocalInertia(mass_, inertia);
        body_->setMassProps(mass_, inertia);
    }
    // setMassProps changes only the local inertia; addTorque reads the world tensor, which is
    // refreshed here.
    body_->updateInertiaTensor();
    // Has to follow setMassProps, which marks a body of mass 0 as static; updateFlags clears that
    // mark.
    updateFlags();
}

void Rigidbody::updateFlags() {
    int flags = body_->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body_->setCollisionFlags(flags);
    body_->setActivationState(isKinematic_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    const float angular = freezeRotation_ ? 0.0f : 1.0f;
    body_->setAngularFactor(btVector3(angular, angular, angular));
    // The zero factor blocks later changes but would leave the present spin running.
    if (freezeRotation_) body_->setAngularVelocity(btVector3(0, 0, 0));
}

void Rigidbody::setMass(float mass) {
    // Keeps the divisions in addForce finite and stops a dynamic body from getting Bullet's
    // immovable mass 0.
    mass_ = std::max(mass, kMinMass);
    updateMassProperties();
}

void Rigidbody::setDrag(float drag) {
    // A negative drag would speed the body up, and -50 with a step of 0.02 s would make the
    // divisor 1 + drag * dt zero.
    drag_ = std::max(drag, 0.0f);
}
void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    // A sleeping body is not simulated, so without this it would ignore the new setting.
    wakeUp();
}

void Rigidbody::setIsKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    if (on) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    }
    updateMassProperties();
    // Bullet files kinematic and dynamic bodies under different collision groups.
    if (world_) world_->rebuildCompound(*this);
}

void Rigidbody::setFreezeRotation(bool on) {
    freezeRotation_ = on;
    updateFlags();
}

Vec3 Rigidbody::velocity() const {
    return toVec3(body_->getLinearVelocity());
}

void Rigidbody::setVelocity(const Vec3& v) {
    body_->setLinearVelocity(toBt(v));
    wakeUp();
}

Vec3 Rigidbody::angularVelocity() const {
    return toVec3(body_->getAngularVelocity());
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    // Bullet's setter ignores the angular factor, so a frozen body has to be guarded here.
    if (freezeRotation_) return;
    body_->setAngularVelocity(toBt(w));
    wakeUp();
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            // Mass is divided out at the call, so a later setMass does not rescale forces already
            // queued. A Force of 10 on mass 2 queues 5 per second, 0.1 over a 0.02 s step; an
            // Impulse of 10 queues the full 5.
            pendingAcceleration_ += force / mass_;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            pendingVelocityChange_ += force / mass_;
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange_ += force;
            break;
    }
    wakeUp();
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    // Torques act through the inverse inertia; the mass-free modes skip it.
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force:
            // With mass 1 and no colliders the inverse inertia is 6, so a torque of 1 queues 6
            // rad/s per second. A kinematic body's inverse inertia is zero, so Force and Impulse
            // torques add nothing to it.
            pendingAngularAcceleration_ += toVec3(body_->getInvInertiaTensorWorld() * t);
            break;
        case ForceMode::Acceleration:
            pendingAngularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            pendingAngularChange_ += toVec3(body_->getInvInertiaTensorWorld() * t);
            break;
        case ForceMode::VelocityChange:
            pendingAngularChange_ += torque;
            break;
    }
    wakeUp();
}

Vec3 Rigidbody::position() const {
    // Reading the transform rather than Bullet shows a move made from code even before the next
    // sync.
    return transform().position();
}
Quat Rigidbody::rotation() const {
    return transform().rotation();
}

bool Rigidbody::isSleeping() const {
    return !isKinematic_ && !body_->isActive();
}

void Rigidbody::wakeUp() {
    if (!isKinematic_) body_->activate(true);
}

}  // namespace hw::physics
