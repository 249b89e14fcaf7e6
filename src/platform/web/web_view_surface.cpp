#include "platform/web/web_view_surface.h"

#include "platform/engine/camera.h"
#include "platform/engine/transform.h"
#include "platform/ui/event_data.h"
#include "platform/ui/event_system.h"
#include "platform/web/web_view.h"

#include <cmath>
#include <utility>

namespace hw::web {

WebView* WebViewSurface::webView() const {
    SceneObject* parent = gameObject().parentObject();
    return parent ? parent->getComponent<WebView>() : nullptr;
}

std::optional<Vec2> WebViewSurface::onSurface(const ui::PointerEventData& e, Vec2 screen) const {
    WebView* view = webView();
    Camera* camera = e.eventCamera() ? e.eventCamera() : e.pressEventCamera();
    if (!view || !camera) return std::nullopt;
    const Ray ray = camera->screenPointToRay(Vec3(screen, 0));
    const Transform& t = view->transform();
    const Vec3 origin = t.inverseTransformPoint(ray.origin);
    // Transforming a second point on the ray, not the bare direction, keeps the object's scale in
    // the result. It need not be unit length: origin z 2 and direction z -0.5 give along = 4,
    // which lands on z = 0.
    const Vec3 direction = t.inverseTransformPoint(ray.origin + ray.direction) - origin;
    if (std::abs(direction.z) < 1e-9f) return std::nullopt;
    const float along = -origin.z / direction.z;
    // Written negated so that NaN is rejected too. Nothing here tests the rectangle's edges.
    if (!(along > 0)) return std::nullopt;
    return view->surfacePointFromLocal(origin + direction * along);
}

void WebViewSurface::handlePointerClick(ui::PointerEventData& e) {
    WebView* view = webView();
    if (!view || e.button != ui::InputButton::Left || scrolled_) return;
    const ui::RaycastResult& hit = e.currentHit.isValid() ? e.currentHit : e.pressHit;
    const Vec3 local = view->transform().inverseTransformPoint(hit.worldPosition);
    view->clickAt(view->surfacePointFromLocal(local));
}

void WebViewSurface::handleInitializePotentialDrag(ui::PointerEventData& e) {
    // A press whose drag never ended (it was abandoned) leaves no touch on the page.
    cancelTouch();
    dragFrom_.reset();
    scrolled_ = false;
}

void WebViewSurface::noteTravel(const ui::PointerEventData& e) {
    if (scrolled_) return;
    const Camera* camera = e.eventCamera() ? e.eventCamera() : e.pressEventCamera();
    if (!camera || !e.pressHit.isValid()) return;
    // Where the pressed point of the surface is seen now, against where the pointer is: a
    // finger moves away from it, a turning head moves it away from the view centre.
    const Vec3 pressed = camera->worldToScreenPoint(e.pressHit.worldPosition);
    const Vec2 travel = e.position - Vec2(pressed);
    const ui::EventSystem* system = e.eventSystem();
    const float threshold = system ? static_cast<float>(system->pixelDragThreshold) : 0;
    scrolled_ = glm::dot(travel, travel) >= threshold * threshold;
}

void WebViewSurface::handleBeginDrag(ui::PointerEventData& e) {
    dragFrom_ = pointerOnSurface(e);
    WebView* view = webView();
    touchDrag_ = view && e.pointerId >= 0;  // a finger; the mouse and gaze pointers are < 0
    if (!touchDrag_) return;
    // The touch starts where the finger went down, so the page sees the whole gesture.
    if (const std::optional<Vec2> pressed = onSurface(e, e.pressPosition)) {
        view->touchAt(TouchType::Start, *pressed);
    } else if (dragFrom_) {
        view->touchAt(TouchType::Start, *dragFrom_);
    }
    if (dragFrom_) view->touchAt(TouchType::Move, *dragFrom_);
}

void WebViewSurface::handleDrag(ui::PointerEventData& e) {
    noteTravel(e);
    WebView* view = webView();
    const std::optional<Vec2> point = pointerOnSurface(e);
    if (!view || !point) return;
    if (touchDrag_) {
        view->touchAt(TouchType::Move, *point);
    } else if (dragFrom_) {
        view->dragBy(*point - *dragFrom_, *point);
    }
    dragFrom_ = point;
}

void WebViewSurface::handleEndDrag(ui::PointerEventData& e) {
    WebView* view = webView();
    if (touchDrag_ && view) {
        const std::optional<Vec2> point = pointerOnSurface(e);
        // The finger may lift where its ray misses the plane; the last known point, or else the
        // centre, still ends the sequence.
        view->touchAt(TouchType::End, point ? *point : dragFrom_.value_or(Vec2(0.5f)));
    }
    touchDrag_ = false;
    dragFrom_.reset();
}

void WebViewSurface::onDisable() {
    cancelTouch();
}

void WebViewSurface::cancelTouch() {
    // Clearing the flag first makes repeated calls harmless, even without a web view.
    if (!std::exchange(touchDrag_, false)) return;
    if (WebView* view = webView(); view && view->isTouching()) {
        view->touchAt(TouchType::Cancel, dragFrom_.value_or(Vec2(0.5f)));
    }
}

// One notch up (y = 1) becomes -100 page pixels.
void WebViewSurface::handleScroll(ui::PointerEventData& e) {
    WebView* view = webView();
    const std::optional<Vec2> point = pointerOnSurface(e);
    if (!view || !point) return;
    // Wheel up (positive y) scrolls towards the top of the page.
    view->scrollPixels(Vec2(e.scrollDelta.x, -e.scrollDelta.y) * kWheelPixels, *point);
}

}  // namespace hw::web
