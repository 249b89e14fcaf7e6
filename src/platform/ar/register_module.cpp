/*
 * Fills one registry with the ar types, after the io, render and physics modules they build on.
 */
#include "platform/ar/register_module.h"

#include "platform/io/register_module.h"
#include "platform/io/type_registry.h"
#include "platform/physics/register_module.h"
#include "platform/render/register_module.h"

namespace hw::ar {

void registerModule(io::Registry& registry) {
    // Asked before anything else, so a false answer also skips the calls into the three modules
    // below.
    if (!registry.beginModule("ar")) return;
    io::registerModule(registry);
    render::registerModule(registry);
    physics::registerModule(registry);
    registerArSession(registry);
    registerArSessionOrigin(registry);
    registerArCameraManager(registry);
    registerArPlane(registry);
    registerArPlaneManager(registry);
    registerArRaycastManager(registry);
    registerArMeshManager(registry);
    registerArFaceManager(registry);
}

}  // namespace hw::ar
