// Scene-file names of the physics components and their fields.
#include "platform/io/reflection.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"

namespace hw::physics {
namespace {

// These objects exist for their initialisers, which run during static initialisation, from top to
// bottom within this file. Each base is therefore registered before a type that names it in
// base(). The strings are the names used in scene files, so renaming one breaks scenes that
// already use it. Collider itself is abstract and serves as a base for the others.
const auto collider = io::registerComponent<Collider>("Collider")
                          .property("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger);

const auto primitive =
    io::registerComponent<PrimitiveCollider>("PrimitiveCollider")
        .base<Collider>()
        .property("center", &PrimitiveCollider::center, &PrimitiveCollider::setCenter);

const auto box = io::registerComponent<BoxCollider>("BoxCollider")
                     .base<PrimitiveCollider>()
                     .property("size", &BoxCollider::size, &BoxCollider::setSize);

const auto sphere = io::registerComponent<SphereCollider>("SphereCollider")
                        .base<PrimitiveCollider>()
                        .property("radius", &SphereCollider::radius, &SphereCollider::setRadius);

const auto capsule =
    io::registerComponent<CapsuleCollider>("CapsuleCollider")
        .base<PrimitiveCollider>()
        .property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
        .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
        .property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);

// Setting "mesh" or "convex" goes through the setters, which mark the shape as changed; writing
// the members directly would leave an old shape in place.
const auto mesh = io::registerComponent<MeshCollider>("MeshCollider")
                      .base<Collider>()
                      .property("mesh", &MeshCollider::sharedMesh, &MeshCollider::setSharedMesh)
                      .property("convex", &MeshCollider::convex, &MeshCollider::setConvex);

// The base chain runs through CapsuleCollider and PrimitiveCollider to Collider, which is where
// radius, height, direction, center and isTrigger are declared. The entries here use field() with
// a pointer to the data member, so no setter is involved.
const auto controller = io::registerComponent<CharacterController>("CharacterController")
                            .base<CapsuleCollider>()
                            .field("slopeLimit", &CharacterController::slopeLimit)
                            .field("skinWidth", &CharacterController::skinWidth)
                            .field("minMoveDistance", &CharacterController::minMoveDistance);

// Stands outside the collider chain and names no base.
const auto rigidbody =
    io::registerComponent<Rigidbody>("Rigidbody")
        .property("mass", &Rigidbody::mass, &Rigidbody::setMass)
        .property("drag", &Rigidbody::drag, &Rigidbody::setDrag)
        .property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag)
        .property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
        .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setIsKinematic)
        .property("freezeRotation", &Rigidbody::freezeRotation, &Rigidbody::setFreezeRotation);

}  // namespace
}  // namespace hw::physics
