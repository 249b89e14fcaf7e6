/*
 * Finds the point that input or a camera should aim at for a scene object. drawnPointOf tries a
 * web page point first, then the centre of a UI rect, then the object's position, and reports
 * through `overlay` when the result is already in screen pixels. screenPointOf uses that flag to
 * skip the camera, while screenPointOfLocal asks onOverlay itself.
 */
#include "apps/hoverweb/screen_point.h"

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/webview/web_view.h"

#include <stdexcept>

namespace hw::app {
namespace {
bool onOverlay(const SceneObject& o) {
    const auto* canvas = o.getComponentInParent<ui::Canvas>();
    return canvas && canvas->rootCanvas()->renderMode == ui::RenderMode::ScreenSpaceOverlay;
}
}  // namespace

Vec3 drawnPointOf(const SceneObject& o, std::optional<Vec2> point, bool& overlay) {
    overlay = false;
    const auto* view = o.getComponent<webview::WebView>();
    // Without a `point` the children are not searched, so the object's own rect or position is
    // used.
    if (!view && point) view = o.getComponentInChildren<webview::WebView>();
    if (view) {
        return view->transform().transformPoint(
            view->localFromSurfacePoint(point.value_or(Vec2(0.5f))));
    }
    if (point) {
        throw std::invalid_argument(o.path() +
                                    " shows no web page, so it has no page \"point\" to aim at");
    }
    if (const auto* rect = o.getComponent<ui::RectTransform>()) {
        const auto corners = rect->worldCorners();
        overlay = onOverlay(o);
        // Corners 0 and 2 are opposite: (100, 200) and (300, 260) give the centre (200, 230).
        return (corners[0] + corners[2]) * 0.5f;
    }
    return o.transform().position();
}

Vec2 screenPointOfLocal(const SceneObject& o, const Camera& camera, const Vec3& local) {
    const Vec3 p = o.transform().transformPoint(local);
    if (onOverlay(o)) return {p.x, p.y};
    const Vec3 s = camera.worldToScreenPoint(p);
    return {s.x, s.y};
}

Vec2 screenPointOf(const SceneObject& o, const Camera& camera, std::optional<Vec2> point) {
    bool overlay = false;
    const Vec3 p = drawnPointOf(o, point, overlay);
    if (overlay) return {p.x, p.y};
    const Vec3 s = camera.worldToScreenPoint(p);
    return {s.x, s.y};
}

}  // namespace hw::app
