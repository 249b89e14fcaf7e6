#pragma once
// RawImage: a texture drawn over the rect with a uv rectangle (x, y, width, height in
// texture coordinates), for textures that change at run time (camera images, page frames).

#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace hw::render {
class Texture;
}  // namespace hw::render

namespace hw::ui {

class RawImage : public Graphic {
public:
    Ref<render::Texture> texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace hw::ui
