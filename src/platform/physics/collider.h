#pragma once
// Collider: the shape of a scene object for physics queries and simulation. It follows its
// object's world pose and scale, and carries the object's layer and tag (read at query
// time). A trigger collider is found by queries (when they hit triggers) but never pushes
// anything.
//
// A collider whose object or a parent has a Rigidbody becomes part of that body (decided
// when the collider, or a body, is enabled or disabled); otherwise it is static, and moving
// its transform moves it (queries see the new pose at once).
// Colliders take part while enabled on an active object of an engine with a PhysicsWorld
// (PhysicsWorld::setUp). Main thread only.

#include "platform/engine/bounds.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace hw::physics {

class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // The body this collider belongs to, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const { return body_; }
    // World-space box around the collider (its pose as of the last physics sync).
    Bounds bounds() const;

    void onEnable() override;
    void onDisable() override;

protected:
    // The Bullet shape at `scale` (the object's lossy scale, made positive), centred on the
    // collider's centre.
    virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const = 0;
    // The centre in the object's local space.
    virtual Vec3 shapeCenter() const { return Vec3(0); }
    // Size, centre or another shape parameter changed: rebuilt at the next sync.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class CharacterController;

    bool isTrigger_ = false;
    PhysicsWorld* world_ = nullptr;
    std::size_t worldIndex_ = 0;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // only while static
    Rigidbody* body_ = nullptr;
    int childIndex_ = -1;       // in the body's compound shape
    bool inCompound_ = false;   // listed in the body's colliders (the shape may not show it yet)
    std::size_t bodySlot_ = 0;  // where, while inCompound_
    Vec3 shapeScale_{0};
    std::uint64_t syncedVersion_ = 0;
    bool shapeDirty_ = true;
};

}  // namespace hw::physics
