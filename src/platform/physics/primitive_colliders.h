#pragma once
// The primitive colliders: box, sphere and capsule, each with a centre in the object's local
// space. Sizes are in local units and scale with the object. Main thread only.

#include "platform/physics/collider.h"

namespace hw::physics {

class PrimitiveCollider : public Collider {
public:
    // The shape's centre in the object's local space.
    Vec3 center() const { return center_; }
    void setCenter(const Vec3& c) {
        center_ = c;
        shapeChanged();
    }

protected:
    Vec3 shapeCenter() const override { return center_; }

private:
    Vec3 center_{0};
};

class BoxCollider final : public PrimitiveCollider {
public:
    // Full size along each local axis (default 1 x 1 x 1); negative values count as positive.
    Vec3 size() const { return size_; }
    void setSize(const Vec3& s);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

private:
    Vec3 size_{1};
};

class SphereCollider final : public PrimitiveCollider {
public:
    // Default 0.5; scaled by the largest axis of the object's scale.
    float radius() const { return radius_; }
    void setRadius(float r);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

// Axis of a capsule: 0 = x, 1 = y, 2 = z.
class CapsuleCollider : public PrimitiveCollider {
public:
    // Default 0.5; scaled by the larger of the two scale axes across the capsule.
    float radius() const { return radius_; }
    void setRadius(float r);
    // End to end, caps included (default 2); never less than twice the radius.
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    // Throws std::invalid_argument for an axis other than 0, 1 or 2.
    void setDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace hw::physics
