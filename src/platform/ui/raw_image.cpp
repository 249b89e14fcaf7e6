/*
 * Registers the fields of Rect and RawImage by name during static initialisation. Rect is a record
 * of its own, the type of uvRect, and RawImage names Graphic as its base type.
 */
#include "platform/ui/raw_image.h"

#include "platform/io/reflection.h"
#include "platform/render/texture.h"

namespace hw::ui {
namespace {
const auto rect = io::registerRecord<Rect>("Rect")
                      .field("x", &Rect::x)
                      .field("y", &Rect::y)
                      .field("width", &Rect::width)
                      .field("height", &Rect::height);
const auto rawImage = io::registerComponent<RawImage>("RawImage")
                          .base<Graphic>()
                          .field("texture", &RawImage::texture)
                          .field("uvRect", &RawImage::uvRect);
}  // namespace
}  // namespace hw::ui
