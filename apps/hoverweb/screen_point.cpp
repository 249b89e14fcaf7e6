#include "apps/hoverweb/screen_point.h"

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/web/web_view.h"

namespace hw::app {

Vec2 screenPointOf(const SceneObject& o, const Camera& camera, std::optional<Vec2> point) {
    if (const auto* view = o.getComponent<web::WebView>()) {
        const Vec3 world =
            o.transform().transformPoint(view->localFromSurfacePoint(point.value_or(Vec2(0.5f))));
        const Vec3 s = camera.worldToScreenPoint(world);
        return {s.x, s.y};
    }
    if (const auto* rect = o.getComponent<ui::RectTransform>()) {
        const auto corners = rect->worldCorners();
        const Vec3 centre = (corners[0] + corners[2]) * 0.5f;
        const auto* canvas = o.getComponentInParent<ui::Canvas>();
        if (canvas && canvas->rootCanvas()->renderMode == ui::RenderMode::ScreenSpaceOverlay) {
            return {centre.x, centre.y};
        }
        const Vec3 s = camera.worldToScreenPoint(centre);
        return {s.x, s.y};
    }
    const Vec3 s = camera.worldToScreenPoint(o.transform().position());
    return {s.x, s.y};
}

}  // namespace hw::app
