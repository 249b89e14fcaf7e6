#pragma once
// CharacterController: a capsule moved by code, not by forces. move() slides it along
// whatever it runs into (the surfaces of non-trigger colliders); simpleMove() walks at a
// horizontal velocity and lets gravity pull it down while it is not on the ground.
// Main thread only.

#include "platform/physics/primitive_colliders.h"

namespace hw::physics {

enum CollisionFlags : unsigned {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

class CharacterController final : public CapsuleCollider {
public:
    // Steepest slope, in degrees, that counts as ground.
    float slopeLimit = 45;
    // Gap kept between the capsule and what it touches.
    float skinWidth = 0.02f;
    // Moves below this are ignored.
    float minMoveDistance = 0.001f;

    // Moves by `motion` (metres), sliding along surfaces; returns which sides touched.
    unsigned move(const Vec3& motion);
    // Walks at `speed` (metres per second) for this frame's time: the vertical part is
    // dropped and gravity applied while airborne. Returns whether it is on the ground.
    bool simpleMove(const Vec3& speed);

    bool isGrounded() const { return grounded_; }
    // Velocity of the last move (metres per second).
    Vec3 velocity() const { return velocity_; }
    unsigned collisionFlags() const { return flags_; }

private:
    // Lifts `position` a skin clear of what the capsule touches or sinks into where it
    // stands: a sweep that starts in contact would pass through it.
    void standClear(Vec3& position);
    // Moves `position` by `motion`, sweeping the capsule and sliding along what it hits.
    void slide(Vec3& position, Vec3 motion);

    bool grounded_ = false;
    float fallSpeed_ = 0;
    Vec3 velocity_{0};
    unsigned flags_ = CollisionNone;
};

}  // namespace hw::physics
