/*
 * Finds the graphics of one canvas under the pointer and appends a hit for each, without clearing
 * what the list already holds. The root canvas decides between overlay, which needs no camera, and
 * the other modes, which give no hits without one. The two priority methods use the same
 * distinction to rank this raycaster against others.
 */
#include "platform/ui/graphic_raycaster.h"

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_data.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_module.h"

#include <climits>
#include "platform/io/reflection.h"

namespace hw::ui {

void registerGraphicRaycaster(io::Registry& registry) {
    io::registerComponent<GraphicRaycaster>(registry, "GraphicRaycaster")
        .field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

Canvas* GraphicRaycaster::canvas() const {
    return gameObject().getComponent<Canvas>();
}

Camera* GraphicRaycaster::eventCamera() const {
    const Canvas* c = canvas();
    return c ? c->eventCamera() : nullptr;
}

const Canvas* GraphicRaycaster::rootCanvas() const {
    const Canvas* c = canvas();
    return c ? c->rootCanvas() : nullptr;
}

// Only overlays compare by sorting order; every other mode gets the lowest value, so it ranks
// equal to its like here.
int GraphicRaycaster::sortOrderPriority() const {
    const Canvas* root = rootCanvas();
    if (root && root->renderMode == RenderMode::ScreenSpaceOverlay) return root->sortingOrder;
    return INT_MIN;
}

int GraphicRaycaster::renderOrderPriority() const {
    // Overlays are drawn after every camera's view.
    const Canvas* root = rootCanvas();
    if (root && root->renderMode == RenderMode::ScreenSpaceOverlay) return INT_MAX;
    return INT_MIN;
}

void GraphicRaycaster::raycast(const PointerEventData& pointer, std::vector<RaycastResult>& out) {
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled()) return;
    const bool overlay = c->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay;
    const Camera* camera = overlay ? nullptr : c->eventCamera();
    // Without a camera there is no ray to cast for a canvas that is not an overlay.
    if (!overlay && !camera) return;
    const Vec2 screen = pointer.position;
    if (camera) {
        const Screen& s = engine().screen();
        // The edges count as inside: on a screen 800 wide, x = 800 passes and x = 801 gives no
        // hits.
        if (screen.x < 0 || screen.y < 0 || screen.x > float(s.width()) ||
            screen.y > float(s.height())) {
            return;
        }
    }
    const Vec3 cameraForward = camera ? camera->transform().forward() : Vec3(0, 0, 1);

    const Ray ray = RectTransform::pointerRay(screen, camera);
    const std::vector<Graphic*>& graphics = c->graphicsInDrawOrder();
    // Drawn last first, so equal keys keep that order in the event system's sort.
    for (int depth = static_cast<int>(graphics.size()) - 1; depth >= 0; --depth) {
        const Graphic& g = *graphics[depth];
        // Cheap tests first: the canvas-group walk of acceptsRaycasts only for graphics under
        // the pointer.
        if (!g.raycastTarget) continue;
        const Transform& t = g.transform();
        const Vec3 graphicForward = t.rotation() * Vec3(0, 0, 1);
        // A graphic faces the viewer when its forward axis points the same way as the view.
        // Unrotated under a view along +Z the dot product is 1 and it is kept; turned 180 degrees
        // about Y it is -1 and skipped, as is an edge-on one at 0.
        if (ignoreReversedGraphics && glm::dot(cameraForward, graphicForward) <= 0) continue;
        Vec2 local;
        float distance = 0;
        if (!g.rectTransform().rayToLocalPoint(ray, camera, local, &distance)) continue;
        if (!g.rectTransform().rect().contains(local)) continue;
        // Repeats the raycastTarget test, but adds the active, enabled and canvas group checks.
        if (!g.acceptsRaycasts()) continue;
        RaycastResult hit;
        hit.object = &g.gameObject();
        hit.module = this;
        hit.distance = distance;
        hit.worldPosition = t.transformPoint(Vec3(local, 0));
        // Forward points away from the viewer, so the normal of the visible face is its opposite.
        hit.worldNormal = -graphicForward;
        hit.screenPosition = screen;
        // The index in draw order, so a larger depth means drawn later, on top.
        hit.depth = depth;
        hit.sortingOrder = c->rootCanvas()->sortingOrder;
        out.push_back(hit);
    }
}

}  // namespace hw::ui
