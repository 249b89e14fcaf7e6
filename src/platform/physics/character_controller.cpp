#include "platform/physics/character_controller.h"

#include "platform/engine/engine.h"
#include "platform/physics/bullet_support.h"
#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace hw {

namespace {
constexpr int kMaxSlides = 4;
constexpr float kCeilingNormalY = -0.7f;
}  // namespace

unsigned CharacterController::move(const Vec3& motion) {
    const float dt = engine().time().deltaTime;
    flags_ = CollisionNone;
    if (glm::length(motion) < minMoveDistance) {
        velocity_ = Vec3(0);
        return flags_;
    }
    Transform& t = transform();
    const Vec3 start = t.position();
    Vec3 position = start;
    if (world_) {
        world_->syncTransforms();
        const auto* capsule = static_cast<const btConvexShape*>(shape_.get());
        const Vec3 offset = t.rotation() * (center() * t.lossyScale());
        const float groundNormalY = std::cos(slopeLimit * math::kDeg2Rad);
        Vec3 remaining = motion;
        for (int i = 0; i < kMaxSlides && glm::length(remaining) > 1e-6f; ++i) {
            const float length = glm::length(remaining);
            const Vec3 dir = remaining / length;
            auto hits = world_->sweepHits(*capsule, position + offset, t.rotation(), dir,
                                          length + skinWidth, LayerMask::everything(),
                                          QueryTriggerInteraction::Ignore, false,
                                          object_.get());
            if (hits.empty()) {
                position += remaining;
                break;
            }
            const RaycastHit& hit = hits.front();
            const float travel = std::max(hit.distance - skinWidth, 0.0f);
            position += dir * std::min(travel, length);
            const Vec3 n = hit.normal;
            if (n.y >= groundNormalY) {
                flags_ |= CollisionBelow;
            } else if (n.y <= kCeilingNormalY) {
                flags_ |= CollisionAbove;
            } else {
                flags_ |= CollisionSides;
            }
            // Slide: keep the part of the rest of the motion along the surface.
            remaining = dir * std::max(length - travel, 0.0f);
            remaining -= n * glm::dot(remaining, n);
        }
    } else {
        position += motion;
    }
    t.setPosition(position);
    velocity_ = dt > 0 ? (position - start) / dt : Vec3(0);
    return flags_;
}

bool CharacterController::simpleMove(const Vec3& speed) {
    const float dt = engine().time().deltaTime;
    const float gravity = world_ ? world_->gravity().y : 0.0f;
    if (grounded_) fallSpeed_ = 0;
    fallSpeed_ += gravity * dt;
    move(Vec3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    grounded_ = (flags_ & CollisionBelow) != 0;
    if (grounded_) fallSpeed_ = 0;
    return grounded_;
}

}  // namespace hw
