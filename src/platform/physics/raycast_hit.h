#pragma once
// RaycastHit: what a ray or box cast found: the collider, the point of contact, the surface
// normal there and the distance travelled along the cast. Plain value; the collider is a Ref,
// so a stored hit reads null once its collider is gone.

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace hw {
class SceneObject;
class Transform;
}  // namespace hw

namespace hw::physics {

class Collider;
class Rigidbody;

struct RaycastHit {
    Ref<Collider> collider;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;

    // The collider's object and transform; nullptr when there is no live collider.
    SceneObject* gameObject() const;
    Transform* transform() const;
    // The rigid body the collider belongs to, or nullptr.
    Rigidbody* rigidbody() const;
};

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace hw::physics
