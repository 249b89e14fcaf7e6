/*
 * Fills a registry by passing it through the registerModule() function of thirteen modules in
 * turn, so one call gives it the types and services of the whole program.
 */
#include "apps/hoverweb/all_modules.h"

#include "core/register_module.h"
#include "gaze/register_module.h"
#include "gizmo/register_module.h"
#include "materials/register_module.h"
#include "placement/register_module.h"
#include "platform/animation/register_module.h"
#include "platform/ar/register_module.h"
#include "platform/io/register_module.h"
#include "platform/physics/register_module.h"
#include "platform/render/register_module.h"
#include "platform/ui/register_module.h"
#include "platform/webview/register_module.h"
#include "windows/register_module.h"

namespace hw::app {

// ProgramEngine takes this function as its template argument, and writeFileSchemas() calls it for
// its own registry. A module with no line here is therefore absent from both, unless another
// module registers it.
void registerAllModules(io::Registry& registry) {
    // The platform, bottom up, then the subsystems; each entry registers what it builds on.
    io::registerModule(registry);
    render::registerModule(registry);
    physics::registerModule(registry);
    animation::registerModule(registry);
    ui::registerModule(registry);
    ar::registerModule(registry);
    webview::registerModule(registry);
    core::registerModule(registry);
    placement::registerModule(registry);
    windows::registerModule(registry);
    gaze::registerModule(registry);
    gizmo::registerModule(registry);
    materials::registerModule(registry);
}

}  // namespace hw::app
