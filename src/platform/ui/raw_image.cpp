/*
 * Makes the raw image's texture and uv rectangle available to reflection by field name,
 * registering Rect as a record too because uvRect is of that type.
 */
#include "platform/ui/raw_image.h"

#include "platform/io/reflection.h"
#include "platform/render/texture.h"
#include "platform/ui/register_module.h"

namespace hw::ui {

void registerRawImage(io::Registry& registry) {
    io::registerRecord<Rect>(registry, "Rect")
        .field("x", &Rect::x)
        .field("y", &Rect::y)
        .field("width", &Rect::width)
        .field("height", &Rect::height);
    io::registerComponent<RawImage>(registry, "RawImage")
        .base<Graphic>()
        .field("texture", &RawImage::texture)
        .field("uvRect", &RawImage::uvRect);
}
}  // namespace hw::ui
