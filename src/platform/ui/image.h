#pragma once
// Image: a rectangle in a colour, optionally textured (the texture stretched over the rect).
// The buttons' click components carry one; code tints it through `color`.

#include "platform/ui/graphic.h"

namespace hw::render {
class Texture;
}  // namespace hw::render

namespace hw::ui {

class Image : public Graphic {
public:
    Ref<render::Texture> sprite;  // null: plain colour
};

}  // namespace hw::ui
