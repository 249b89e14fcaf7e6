#pragma once
// Rigidbody: makes its object move under gravity, forces and collisions. The colliders on
// the object and on its children (without a body of their own) are its shape. After each
// fixed step the body's pose is written to the object's transform; moving the transform
// from code moves the body there.
//
// Per fixed step dt, as physics engines of this kind define it: velocity += gravity × dt
// (when useGravity) + pending forces; then velocity × 1 / (1 + drag × dt) and angular
// velocity × 1 / (1 + angularDrag × dt); then collisions are solved and the pose
// integrated. A kinematic body is moved only by its transform and pushes dynamic bodies.
// Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <memory>
#include <vector>

class btCompoundShape;
class btRigidBody;

namespace hw::physics {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // velocity += F × dt / mass
    Acceleration,    // velocity += F × dt
    Impulse,         // velocity += F / mass
    VelocityChange,  // velocity += F
};

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    // Clamped to at least 1e-7 kg.
    void setMass(float mass);
    // Linear and angular drag; values below 0 count as 0.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    // No rotation from collisions or torques; setting it clears the angular velocity.
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(const Vec3& w);

    // Applied at the next fixed step (see ForceMode).
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // The body's pose (its object's world pose).
    Vec3 position() const;
    Quat rotation() const;
    // The body has come to rest and is not simulated until something wakes it.
    bool isSleeping() const;
    void wakeUp();

    const std::vector<Collider*>& colliders() const { return colliders_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    void updateMassProperties();
    void updateFlags();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;

    PhysicsWorld* world_ = nullptr;
    std::size_t worldIndex_ = 0;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> colliders_;  // in compound child order
    bool inBulletWorld_ = false;        // bodies without colliders are integrated by hand
    bool compoundDirty_ = false;        // colliders_ changed; the shape is rebuilt at the sync
    Vec3 pendingAcceleration_{0};       // per second, from Force and Acceleration
    Vec3 pendingVelocityChange_{0};     // from Impulse and VelocityChange
    Vec3 pendingAngularAcceleration_{0};
    Vec3 pendingAngularChange_{0};
    std::uint64_t syncedVersion_ = 0;
};

}  // namespace hw::physics
