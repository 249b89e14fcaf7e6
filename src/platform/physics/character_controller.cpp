#include "platform/physics/character_controller.h"

#include "platform/engine/engine.h"
#include "platform/physics/internal/bullet_support.h"
#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace hw::physics {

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
        standClear(position);
        // Across first, then up or down, so standing on the ground stays a contact below.
        slide(position, Vec3(motion.x, 0, motion.z));
        slide(position, Vec3(0, motion.y, 0));
    } else {
        position += motion;
    }
    t.setPosition(position);
    velocity_ = dt > 0 ? (position - start) / dt : Vec3(0);
    return flags_;
}

void CharacterController::standClear(Vec3& position) {
    const Transform& t = transform();
    const auto* capsule = static_cast<const btConvexShape*>(shape_.get());
    const Vec3 offset = t.rotation() * (center() * t.lossyScale());
    const float groundNormalY = std::cos(slopeLimit * math::kDeg2Rad);
    for (int i = 0; i < kMaxSlides; ++i) {
        const auto contacts =
            world_->contacts(*capsule, position + offset, t.rotation(), skinWidth, object_.get());
        // The deepest contact first; the next round sees what is left.
        const PhysicsWorld::Contact* deepest = nullptr;
        for (const auto& c : contacts) {
            if (!deepest || c.distance < deepest->distance) deepest = &c;
        }
        if (!deepest || deepest->distance >= skinWidth * 0.5f) return;
        position += deepest->normal * (skinWidth - deepest->distance);
        if (deepest->normal.y >= groundNormalY) flags_ |= CollisionBelow;
    }
}

void CharacterController::slide(Vec3& position, Vec3 motion) {
    const Transform& t = transform();
    const auto* capsule = static_cast<const btConvexShape*>(shape_.get());
    const Vec3 offset = t.rotation() * (center() * t.lossyScale());
    const float groundNormalY = std::cos(slopeLimit * math::kDeg2Rad);
    for (int i = 0; i < kMaxSlides && glm::length(motion) > 1e-6f; ++i) {
        const float length = glm::length(motion);
        const Vec3 dir = motion / length;
        // Reach past the motion by two skins: what lies within a skin of the end is touched.
        auto hits = world_->sweepHits(*capsule, position + offset, t.rotation(), dir,
                                      length + 2 * skinWidth, LayerMask::everything(),
                                      QueryTriggerInteraction::Ignore, false, object_.get());
        if (hits.empty()) {
            position += motion;
            return;
        }
        const RaycastHit& hit = hits.front();
        const Vec3 n = hit.normal;
        // Up to the contact, then back off along the surface's normal: every sweep starts a
        // skin clear of what it touched (a cast that starts in contact would miss it).
        position += dir * hit.distance + n * skinWidth;
        if (n.y >= groundNormalY) {
            flags_ |= CollisionBelow;
        } else if (n.y <= kCeilingNormalY) {
            flags_ |= CollisionAbove;
        } else {
            flags_ |= CollisionSides;
        }
        // Slide: keep the part of the rest of the motion along the surface.
        motion = dir * std::max(length - hit.distance, 0.0f);
        motion -= n * glm::dot(motion, n);
    }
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

}  // namespace hw::physics
