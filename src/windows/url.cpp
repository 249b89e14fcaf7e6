/*
 * Registers the Url component with its one field and its OpenUrl operation, which passes the
 * stored text unchanged to the application's openURL.
 */
#include "windows/url.h"

#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/ui/scene_operation.h"
#include "windows/register_module.h"

namespace hw::windows {

void registerUrl(io::Registry& registry) {
    io::registerComponent<Url>(registry, "Url").field("url", &Url::url);
    ui::registerOperation<Url>(registry, "Url", "OpenUrl", &Url::OpenUrl);
}

void Url::OpenUrl() {
    engine().application().openURL(url);
}

}  // namespace hw::windows
