/*
 * Fills a registry with what gaze scenes need: the platform modules first, then the gaze types
 * that build on them, with Reticle ahead of its dot and ring.
 */
#include "gaze/register_module.h"

#include "platform/animation/register_module.h"
#include "platform/io/register_module.h"
#include "platform/io/type_registry.h"
#include "platform/physics/register_module.h"
#include "platform/render/register_module.h"
#include "platform/ui/register_module.h"

namespace hw::gaze {

void registerModule(io::Registry& registry) {
    // beginModule returns false once "gaze" is on this registry, so a repeated call stops here and
    // adds no type twice.
    if (!registry.beginModule("gaze")) return;
    io::registerModule(registry);
    render::registerModule(registry);
    physics::registerModule(registry);
    animation::registerModule(registry);
    ui::registerModule(registry);
    registerGazeShaders(registry);
    registerNvrGazeInputModule(registry);
    registerReticle(registry);
    registerNvrReticleDot(registry);
    registerNvrReticleRing(registry);
    registerGazeReactive(registry);
    registerNvrInteractiveObject(registry);
    registerNvrInteractiveUi(registry);
    registerNvrButtonRadialCutout(registry);
    registerNvrGazeSlider(registry);
    registerMouseLook(registry);
    registerDemoInteractiveAutowalk(registry);
    registerDemoMoveRigidbody(registry);
    registerDemoPlayAnimation(registry);
}

}  // namespace hw::gaze
