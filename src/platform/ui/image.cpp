/*
 * Registers Image with the fields of Graphic as its base, plus its sprite.
 */
#include "platform/ui/image.h"

#include "platform/io/reflection.h"
#include "platform/render/texture.h"
#include "platform/ui/register_module.h"

namespace hw::ui {

void registerImage(io::Registry& registry) {
    io::registerComponent<Image>(registry, "Image").base<Graphic>().field("sprite", &Image::sprite);
}
}  // namespace hw::ui
