/*
 * Registers the web view components after the four modules registered ahead of them. When
 * beginModule() returns false for this module's name, nothing is registered, neither the
 * components nor those other modules.
 */
#include "platform/webview/register_module.h"

#include "platform/io/register_module.h"
#include "platform/io/type_registry.h"
#include "platform/physics/register_module.h"
#include "platform/render/register_module.h"
#include "platform/ui/register_module.h"

namespace hw::webview {

void registerModule(io::Registry& registry) {
    if (!registry.beginModule("webview")) return;
    io::registerModule(registry);
    render::registerModule(registry);
    physics::registerModule(registry);
    ui::registerModule(registry);
    registerWebView(registry);
    registerOnScreenKeyboard(registry);
    registerHardwareKeyboardListener(registry);
}

}  // namespace hw::webview
