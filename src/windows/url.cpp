#include "windows/url.h"

#include "platform/engine/engine.h"
#include "platform/io/reflection.h"

namespace hw::windows {

namespace {
const auto registration = io::registerComponent<Url>("Url").field("url", &Url::url);
}

void Url::OpenUrl() { engine().application().openURL(url); }

}  // namespace hw::windows
