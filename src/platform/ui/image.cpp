/*
 * Registers Image for reflection, with Graphic as its base and sprite as a field.
 */
#include "platform/ui/image.h"

#include "platform/io/reflection.h"
#include "platform/render/texture.h"

namespace hw::ui {
namespace {
const auto image =
    io::registerComponent<Image>("Image").base<Graphic>().field("sprite", &Image::sprite);
}  // namespace
}  // namespace hw::ui
