#pragma once
// Image: a rectangle in a colour, optionally textured (the texture stretched over the rect).
// The buttons' click components carry one; code tints it through `color`.

#include "platform/ui/graphic.h"

namespace hw {
class Texture;
}

namespace hw::ui {

class Image : public Graphic {
public:
    Ref<Texture> sprite;  // null: plain colour
};

}  // namespace hw::ui
