/*
 * Registers the engine's own types under "io", once for each registry.
 */
#include "platform/io/register_module.h"

#include "platform/io/type_registry.h"

namespace hw::io {

void registerModule(Registry& registry) {
    if (!registry.beginModule("io")) return;
    registerEngineTypes(registry);
}

}  // namespace hw::io
