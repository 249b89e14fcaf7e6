/*
 * Fills a registry with everything a scene needs to use the gizmo: the io, render, physics and ui
 * modules it builds on go in first, then the gizmo's own shaders, meshes and components, unless
 * beginModule declines the call.
 */
#include "gizmo/register_module.h"

#include "platform/io/register_module.h"
#include "platform/io/type_registry.h"
#include "platform/physics/register_module.h"
#include "platform/render/register_module.h"
#include "platform/ui/register_module.h"

namespace hw::gizmo {

void registerModule(io::Registry& registry) {
    if (!registry.beginModule("gizmo")) return;
    io::registerModule(registry);
    render::registerModule(registry);
    physics::registerModule(registry);
    ui::registerModule(registry);
    registerGizmoShaders(registry);
    registerGizmoMeshes(registry);
    registerGizmoScript(registry);
    registerGizmoSelectable(registry);
    registerHighlight(registry);
    registerGlobalGrid2d(registry);
    registerCameraControl(registry);
}

}  // namespace hw::gizmo
