/*
 * Fills a registry with the core types after those of the platform modules they build on.
 */
#include "core/register_module.h"

#include "platform/ar/register_module.h"
#include "platform/io/register_module.h"
#include "platform/io/type_registry.h"
#include "platform/render/register_module.h"
#include "platform/ui/register_module.h"
#include "platform/webview/register_module.h"

namespace hw::core {

void registerModule(io::Registry& registry) {
    // The guard precedes every registration, so a repeated call returns before it reaches the
    // other modules or adds a type twice.
    if (!registry.beginModule("core")) return;
    io::registerModule(registry);
    render::registerModule(registry);
    ui::registerModule(registry);
    webview::registerModule(registry);
    ar::registerModule(registry);
    registerGameManager(registry);
    registerExtensions(registry);
    registerAwakeCanvasCamera(registry);
    registerDismissNotice(registry);
}

}  // namespace hw::core
