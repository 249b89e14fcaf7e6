/*
 * Forwards each free function to the PhysicsWorld of the current engine, looked up again on every
 * call, so nothing is cached when the current engine changes. The RaycastHit accessors go through
 * the hit's collider and give nullptr when there is none.
 */
#include "platform/physics/physics.h"

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"

namespace hw::physics {

SceneObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

namespace Physics {

PhysicsWorld& world() {
    return Engine::current().service<PhysicsWorld>();
}

bool queriesHitTriggers() {
    return world().queriesHitTriggers;
}
void setQueriesHitTriggers(bool on) {
    world().queriesHitTriggers = on;
}
Vec3 gravity() {
    return world().gravity();
}
void setGravity(const Vec3& g) {
    world().setGravity(g);
}
void syncTransforms() {
    world().syncTransforms();
}

}  // namespace Physics
}  // namespace hw::physics
