// Scene-file names of the physics components and their fields.
#include "platform/io/reflection.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/register_module.h"
#include "platform/physics/rigidbody.h"

namespace hw::physics {

// Ties each component class to the names used for it in scene files. Those strings are a file
// format: changing one cuts off scenes that use the old name, while the C++ members can be renamed
// freely. Each base is registered ahead of the types that name it.
void registerPhysicsTypes(io::Registry& registry) {
    // A property goes through its getter and setter, so a loaded value takes the same path as one
    // set from code.
    io::registerComponent<Collider>(registry, "Collider")
        .property("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger);
    io::registerComponent<PrimitiveCollider>(registry, "PrimitiveCollider")
        .base<Collider>()
        .property("center", &PrimitiveCollider::center, &PrimitiveCollider::setCenter);
    io::registerComponent<BoxCollider>(registry, "BoxCollider")
        .base<PrimitiveCollider>()
        .property("size", &BoxCollider::size, &BoxCollider::setSize);
    io::registerComponent<SphereCollider>(registry, "SphereCollider")
        .base<PrimitiveCollider>()
        .property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
    // Adds its own three values; center and isTrigger come through the chain of bases.
    io::registerComponent<CapsuleCollider>(registry, "CapsuleCollider")
        .base<PrimitiveCollider>()
        .property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
        .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
        .property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
    // Sits directly on Collider, so it has no center. The scene name "mesh" maps to sharedMesh.
    io::registerComponent<MeshCollider>(registry, "MeshCollider")
        .base<Collider>()
        .property("mesh", &MeshCollider::sharedMesh, &MeshCollider::setSharedMesh)
        .property("convex", &MeshCollider::convex, &MeshCollider::setConvex);
    // These three are bound as plain members with no setter in between, unlike the capsule values
    // it inherits.
    io::registerComponent<CharacterController>(registry, "CharacterController")
        .base<CapsuleCollider>()
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("skinWidth", &CharacterController::skinWidth)
        .field("minMoveDistance", &CharacterController::minMoveDistance);
    // Has no base here and lists settings only; velocities are not among them.
    io::registerComponent<Rigidbody>(registry, "Rigidbody")
        .property("mass", &Rigidbody::mass, &Rigidbody::setMass)
        .property("drag", &Rigidbody::drag, &Rigidbody::setDrag)
        .property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag)
        .property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
        .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setIsKinematic)
        .property("freezeRotation", &Rigidbody::freezeRotation, &Rigidbody::setFreezeRotation);
}
}  // namespace hw::physics
