/*
 * Enters the placement link and the module's component types into a registry, after the modules
 * they build on. The order runs from the platform modules through core to this module's own
 * registrations, so a new type belongs after whatever it derives from.
 */
#include "placement/register_module.h"

#include "core/register_module.h"
#include "platform/animation/register_module.h"
#include "platform/ar/register_module.h"
#include "platform/io/register_module.h"
#include "platform/io/type_registry.h"
#include "platform/physics/register_module.h"
#include "platform/render/register_module.h"
#include "platform/ui/register_module.h"

namespace hw::placement {

void registerModule(io::Registry& registry) {
    // The guard stands first, so a repeated call on the same registry returns before it reaches
    // the other modules as well.
    if (!registry.beginModule("placement")) return;
    io::registerModule(registry);
    render::registerModule(registry);
    physics::registerModule(registry);
    animation::registerModule(registry);
    ui::registerModule(registry);
    ar::registerModule(registry);
    core::registerModule(registry);
    // Installs an object instead of a component type. Its interface belongs to core, so it follows
    // core's registration.
    registerPlacementLink(registry);
    registerPlaceObjectFrontCamera(registry);
    registerUiManager(registry);
    registerPromptForInput(registry);
    registerPlatformSelector(registry);
    registerDisplayTrackingState(registry);
    registerMessageLogDisplay(registry);
    registerEyeTrackingUi(registry);
    registerCollaborativeSession(registry);
    registerSessionReloader(registry);
    registerProjectileLauncher(registry);
    registerRotator(registry);
    registerMeshClassificationFracking(registry);
    registerToggleMeshClassification(registry);
    registerToggleCameraFacingDirection(registry);
    registerTrackingGuidance(registry);
    registerBelowView(registry);
}

}  // namespace hw::placement
