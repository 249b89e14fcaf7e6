/*
 * Registers the Url component and its OpenUrl operation by name during static initialization;
 * OpenUrl passes the stored string unchanged to the application.
 */
#include "windows/url.h"

#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/ui/scene_operation.h"

namespace hw::windows {

namespace {
const auto registration = io::registerComponent<Url>("Url").field("url", &Url::url);
const auto openUrl = ui::registerOperation<Url>("Url", "OpenUrl", &Url::OpenUrl);
}  // namespace

void Url::OpenUrl() {
    engine().application().openURL(url);
}

}  // namespace hw::windows
