#include "platform/animation/register_module.h"

#include "platform/io/register_module.h"
#include "platform/io/type_registry.h"

namespace hw::animation {

void registerModule(io::Registry& registry) {
    if (!registry.beginModule("animation")) return;
    io::registerModule(registry);
    registerAnimatorController(registry);
    registerAnimator(registry);
}

}  // namespace hw::animation
