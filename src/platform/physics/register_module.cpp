/*
 * Registers the physics types after calling the io and render registrations, and does nothing when
 * beginModule returns false.
 */
#include "platform/physics/register_module.h"

#include "platform/io/register_module.h"
#include "platform/io/type_registry.h"
#include "platform/render/register_module.h"

namespace hw::physics {

void registerModule(io::Registry& registry) {
    if (!registry.beginModule("physics")) return;
    io::registerModule(registry);
    render::registerModule(registry);
    registerPhysicsTypes(registry);
}

}  // namespace hw::physics
