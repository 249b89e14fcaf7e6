/*
 * Registers the io module and then the render types, unless beginModule returns false for
 * "render".
 */
#include "platform/render/register_module.h"

#include "platform/io/register_module.h"
#include "platform/io/type_registry.h"

namespace hw::render {

void registerModule(io::Registry& registry) {
    if (!registry.beginModule("render")) return;
    io::registerModule(registry);
    registerRenderTypes(registry);
}

}  // namespace hw::render
