/*
 * Fills a registry with the types a window scene can name: first those of the modules it builds
 * on, then its own, in one fixed sequence.
 */
#include "windows/register_module.h"

#include "core/register_module.h"
#include "placement/register_module.h"
#include "platform/ar/register_module.h"
#include "platform/io/register_module.h"
#include "platform/io/type_registry.h"
#include "platform/physics/register_module.h"
#include "platform/render/register_module.h"
#include "platform/ui/register_module.h"
#include "platform/webview/register_module.h"

namespace hw::windows {

void registerModule(io::Registry& registry) {
    if (!registry.beginModule("windows")) return;
    io::registerModule(registry);
    render::registerModule(registry);
    physics::registerModule(registry);
    ui::registerModule(registry);
    webview::registerModule(registry);
    ar::registerModule(registry);
    core::registerModule(registry);
    placement::registerModule(registry);
    // The module's own types start here, after the modules above are in; a new type needs its call
    // added to this list, or the registry will not know it.
    registerWindowShader(registry);
    registerUrl(registry);
    registerLoadProgress(registry);
    registerDownloadNotice(registry);
    registerDialogPanel(registry);
    registerPickerPanel(registry);
    registerGazeDwell(registry);
    registerBookmarkStar(registry);
    registerWindowController(registry);
    registerWindowLayoutKeeper(registry);
}

}  // namespace hw::windows
