#pragma once
// GraphicRaycaster: the raycaster of one canvas (on the canvas's object). It hits every
// raycast-target graphic of the canvas whose rect the pointer ray meets: for world-space
// canvases the ray from the event camera through the pointer, in front of the camera only,
// and (with ignoreReversedGraphics) only rects whose front faces the camera; for overlay
// canvases the screen point itself, at distance 0 and with no camera.
// Hits carry the graphic's draw order as depth and the canvas's sorting order.

#include "platform/ui/base_raycaster.h"

namespace hw::ui {

class Canvas;

class GraphicRaycaster : public BaseRaycaster {
public:
    bool ignoreReversedGraphics = true;

    void raycast(const PointerEventData& pointer, std::vector<RaycastResult>& out) override;
    Camera* eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;
    const Canvas* rootCanvas() const override;

    Canvas* canvas() const;
};

}  // namespace hw::ui
