/*
 * Fills a registry with the platform's types first and the material menu's own types after them,
 * so later registrations can build on earlier ones.
 */
#include "materials/register_module.h"

#include "platform/io/register_module.h"
#include "platform/io/type_registry.h"
#include "platform/render/register_module.h"
#include "platform/ui/register_module.h"

namespace hw::materials {

void registerModule(io::Registry& registry) {
    // The early return also skips the platform modules below.
    if (!registry.beginModule("materials")) return;
    io::registerModule(registry);
    render::registerModule(registry);
    ui::registerModule(registry);
    registerMaterialChanger(registry);
    registerMaterialChangerButton(registry);
    registerMaterialChangerMenu(registry);
}

}  // namespace hw::materials
