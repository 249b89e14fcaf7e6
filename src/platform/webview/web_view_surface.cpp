/*
 * Turns pointer events on a surface object into clicks, touches, drags, scrolls and held key
 * presses on the web view of its parent object. Screen positions become page points by casting a
 * camera ray onto the view's local z = 0 plane. handleInitializePotentialDrag() starts each press
 * and resets what the last one left; the drag handlers then follow it, and handlePointerClick()
 * gives a click only if it did not become a scroll. update() watches the input for a second
 * finger, and from then until both fingers lift pinch_ is not empty and followPinch() owns the
 * touches. Keyboard pages branch off early in the handlers and use keyPress_ alone.
 */
#include "platform/webview/web_view_surface.h"

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/transform.h"
#include "platform/ui/event_data.h"
#include "platform/ui/event_system.h"
#include "platform/webview/web_view.h"

#include <cmath>
#include <utility>

namespace hw::webview {

WebView* WebViewSurface::webView() const {
    SceneObject* parent = gameObject().parentObject();
    return parent ? parent->getComponent<WebView>() : nullptr;
}

WebView* WebViewSurface::keyboardView() const {
    WebView* view = webView();
    return view && view->content() == web::PageContent::Keyboard ? view : nullptr;
}

std::optional<Vec2> WebViewSurface::onSurface(const ui::PointerEventData& e, Vec2 screen) const {
    // The press camera stands in when the event has no current one, for example when the pointer
    // has left what it was over.
    Camera* camera = e.eventCamera() ? e.eventCamera() : e.pressEventCamera();
    if (!camera) return std::nullopt;
    return onSurface(*camera, screen);
}

std::optional<Vec2> WebViewSurface::onSurface(const Camera& camera, Vec2 screen) const {
    WebView* view = webView();
    if (!view) return std::nullopt;
    const Ray ray = camera.screenPointToRay(Vec3(screen, 0));
    const Transform& t = view->transform();
    const Vec3 origin = t.inverseTransformPoint(ray.origin);
    // Two points are transformed and subtracted so that the direction gets the view's rotation and
    // scale but not its translation.
    const Vec3 direction = t.inverseTransformPoint(ray.origin + ray.direction) - origin;
    if (std::abs(direction.z) < 1e-9f) return std::nullopt;
    // Solves origin.z + along * direction.z = 0. An origin at z = -2 with a direction z of 0.5
    // gives along = 4.
    const float along = -origin.z / direction.z;
    // Written as a negated test so that NaN is refused as well as a plane behind the ray's origin.
    // The result is not limited to 0..1, so a drag can run on past the surface's edge; callers
    // that need a point on the surface must check the range.
    if (!(along > 0)) return std::nullopt;
    return view->surfacePointFromLocal(origin + direction * along);
}

void WebViewSurface::handlePointerClick(ui::PointerEventData& e) {
    WebView* view = webView();
    if (!view || e.button != ui::InputButton::Left || scrolled_ || keyboardView()) return;
    // The pointer may no longer be over anything at the release; the point where it was pressed is
    // used then.
    const ui::RaycastResult& hit = e.currentHit.isValid() ? e.currentHit : e.pressHit;
    const Vec3 local = view->transform().inverseTransformPoint(hit.worldPosition);
    view->clickAt(view->surfacePointFromLocal(local));
}

void WebViewSurface::handlePointerUp(ui::PointerEventData& e) {
    WebView* view = keyboardView();
    if (!view || !keyPress_) return;
    // A release whose ray misses the plane still sends Up, at the last known point, so the key
    // does not stay held.
    const Vec2 at = pointerOnSurface(e).value_or(*keyPress_);
    keyPress_.reset();
    view->pressAt(web::PressType::Up, at);
}

void WebViewSurface::handleInitializePotentialDrag(ui::PointerEventData& e) {
    if (WebView* view = keyboardView()) {
        if (e.button != ui::InputButton::Left) return;
        const ui::RaycastResult& hit = e.currentHit.isValid() ? e.currentHit : e.pressHit;
        keyPress_ =
            view->surfacePointFromLocal(view->transform().inverseTransformPoint(hit.worldPosition));
        // A slide along a long press's choices is followed from the first movement.
        e.useDragThreshold = false;
        view->pressAt(web::PressType::Down, *keyPress_);
        return;
    }
    // A press whose drag never ended (it was abandoned) leaves no touch on the page.
    cancelTouch();
    dragFrom_.reset();
    scrolled_ = false;
    Camera* camera = e.eventCamera() ? e.eventCamera() : e.pressEventCamera();
    // Mouse and gaze pointers have negative ids, so update() does not look for a pinch during
    // their presses.
    pressFinger_ = e.pointerId;
    pressCamera_ = Ref<Camera>(camera);
    pressScreen_ = e.pressPosition;
}

void WebViewSurface::noteTravel(const ui::PointerEventData& e) {
    // Once set, the flag stays until the next press: moving back to the start does not bring the
    // click back.
    if (scrolled_) return;
    const Camera* camera = e.eventCamera() ? e.eventCamera() : e.pressEventCamera();
    if (!camera || !e.pressHit.isValid()) return;
    // Where the pressed point of the surface is seen now, against where the pointer is: a
    // finger moves away from it, a turning head moves it away from the view centre.
    const Vec3 pressed = camera->worldToScreenPoint(e.pressHit.worldPosition);
    const Vec2 travel = e.position - Vec2(pressed);
    const ui::EventSystem* system = e.eventSystem();
    const float threshold = system ? static_cast<float>(system->pixelDragThreshold) : 0;
    // Squared lengths are compared to save the root. With a threshold of 10, a travel of (6, 8)
    // gives 100 >= 100 and counts as a scroll. Without an event system the threshold is 0 and any
    // call counts.
    scrolled_ = glm::dot(travel, travel) >= threshold * threshold;
}

void WebViewSurface::handleBeginDrag(ui::PointerEventData& e) {
    // The event that begins the drag already carries a movement, so it is passed on as the first
    // slide.
    if (keyboardView()) return handleDrag(e);
    dragFrom_ = pointerOnSurface(e);
    WebView* view = webView();
    touchDrag_ = view && e.pointerId >= 0;  // a finger; the mouse and gaze pointers are < 0
    if (!touchDrag_) return;
    // The touch starts where the finger went down, so the page sees the whole gesture.
    if (const std::optional<Vec2> pressed = onSurface(e, e.pressPosition)) {
        view->touchAt(web::TouchType::Start, *pressed);
    } else if (dragFrom_) {
        view->touchAt(web::TouchType::Start, *dragFrom_);
    }
    // Brings the touch from where it was pressed to where the finger is now; the page would
    // otherwise miss the travel made before the drag began.
    if (dragFrom_) view->touchAt(web::TouchType::Move, *dragFrom_);
}

void WebViewSurface::handleDrag(ui::PointerEventData& e) {
    if (WebView* keyboard = keyboardView()) {
        const std::optional<Vec2> point = pointerOnSurface(e);
        // A pointer that misses the plane or has not moved sends nothing, and keyPress_ keeps the
        // last good point for the release.
        if (!keyPress_ || !point || *point == *keyPress_) return;
        keyPress_ = point;
        keyboard->pressAt(web::PressType::Move, *point);
        return;
    }
    // Comes before the early return below, so a drag that has left the surface's plane still
    // cancels the click.
    noteTravel(e);
    WebView* view = webView();
    const std::optional<Vec2> point = pointerOnSurface(e);
    if (!view || !point) return;
    if (touchDrag_) {
        view->touchAt(web::TouchType::Move, *point);
    } else if (dragFrom_) {
        // Only the step since the last event is passed: from (0.5, 0.6) to (0.5, 0.4) is (0,
        // -0.2). Without an earlier point this event just sets the start for the next one.
        view->dragBy(*point - *dragFrom_, *point);
    }
    // Also kept for touches, where it is the place for an End or Cancel when no current point can
    // be found.
    dragFrom_ = point;
}

void WebViewSurface::handleEndDrag(ui::PointerEventData& e) {
    if (keyboardView()) return;
    WebView* view = webView();
    // A pinch took the drag over (its first finger lifts with the others).
    if (touchDrag_ && view && pinch_.empty()) {
        const std::optional<Vec2> point = pointerOnSurface(e);
        // Falls back to the last dragged point, then to the middle of the surface, so that the
        // touch is ended even when the ray misses.
        view->touchAt(web::TouchType::End, point ? *point : dragFrom_.value_or(Vec2(0.5f)));
    }
    touchDrag_ = false;
    dragFrom_.reset();
}

void WebViewSurface::onDisable() {
    cancelTouch();
}

void WebViewSurface::cancelTouch() {
    pressFinger_ = -1;
    // Noted before the lists are cleared, since the decision below still needs it.
    const bool pinching = !pinch_.empty();
    pinch_.clear();
    pinchAt_.clear();
    // The exchange stands first so that touchDrag_ is cleared during a pinch too. With neither a
    // drag nor a pinch there is no touch to cancel.
    if (!std::exchange(touchDrag_, false) && !pinching) return;
    if (WebView* view = webView(); view && view->isTouching()) {
        view->touchAt(web::TouchType::Cancel, dragFrom_.value_or(Vec2(0.5f)));
    }
}

void WebViewSurface::handleScroll(ui::PointerEventData& e) {
    WebView* view = webView();
    const std::optional<Vec2> point = pointerOnSurface(e);
    if (!view || !point) return;
    // Wheel up (positive y) scrolls towards the top of the page.
    view->scrollPixels(Vec2(e.scrollDelta.x, -e.scrollDelta.y) * kWheelPixels, *point);
}

void WebViewSurface::update() {
    // While a pinch runs, no new one is looked for, even when only one of its fingers is left.
    if (!pinch_.empty()) return followPinch();
    const Input& input = engine().input();
    if (pressFinger_ < 0 || !pressCamera_ || input.touchCount() < 2) return;
    const Touch* first = nullptr;
    for (int i = 0; i < input.touchCount(); ++i) {
        if (input.getTouch(i).fingerId == pressFinger_) first = &input.getTouch(i);
    }
    // A finger missing from the input counts as lifted. Clearing pressFinger_ keeps later touches
    // from pairing with a press that has ended.
    if (!first || first->phase == TouchPhase::Ended || first->phase == TouchPhase::Canceled) {
        pressFinger_ = -1;  // that press is over
        return;
    }
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& t = input.getTouch(i);
        // Only a finger that comes down in this frame starts a pinch; one already resting
        // elsewhere does not.
        if (t.fingerId == pressFinger_ || t.phase != TouchPhase::Began) continue;
        const std::optional<Vec2> at = onSurface(*pressCamera_, t.position);
        // onSurface() also returns points beyond the edges, so the range is checked here.
        if (at && at->x >= 0 && at->x <= 1 && at->y >= 0 && at->y <= 1) {
            return startPinch(*pressCamera_, t, *at);
        }
    }
}

void WebViewSurface::startPinch(const Camera& camera, const Touch& second, Vec2 at) {
    WebView* view = webView();
    if (!view) return;
    const Input& input = engine().input();
    // Where the press went down, or the second finger's point if the camera no longer sees the
    // plane there.
    Vec2 firstAt = onSurface(camera, pressScreen_).value_or(at);
    if (touchDrag_) {
        firstAt = dragFrom_.value_or(firstAt);  // the page has the first finger already
    } else {
        view->touchAt(web::TouchType::Start, firstAt);
    }
    // A page that takes no touches (the keyboard's, one with a dialog open) is not pinched,
    // and the press stays the event system's.
    if (!view->isTouching()) return;
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& t = input.getTouch(i);
        if (t.fingerId != pressFinger_) continue;
        // The first finger may have moved since its press or last drag event, so the pinch starts
        // from its present position.
        if (const std::optional<Vec2> now = onSurface(camera, t.position)) firstAt = *now;
    }
    view->touchAt(web::TouchType::Move, firstAt);
    view->touchAt(web::TouchType::Start, at, 1);
    // pinch_ and pinchAt_ are parallel lists and must change together. They are filled before
    // abandonPress() below, because handleEndDrag() reads pinch_ to leave the touches alone.
    pinch_ = {{pressFinger_, 0}, {second.fingerId, 1}};
    pinchAt_ = {firstAt, at};
    touchDrag_ = false;
    dragFrom_.reset();
    // The fingers are followed here from now on; the first finger's press gives no click and
    // no drag (its end-drag finds the pinch and leaves the page's fingers alone).
    if (ui::EventSystem* system = ui::EventSystem::current()) system->abandonPress();
}

void WebViewSurface::followPinch() {
    WebView* view = webView();
    const Input& input = engine().input();
    if (!view || !pressCamera_) return cancelTouch();
    // k moves on only past a finger that stays, as an erase shifts the next one into its place. If
    // input fingers 7 and 9 are page fingers 0 and 1 and 7 lifts, 9 moves to index 0 but is still
    // sent as finger 1.
    for (std::size_t k = 0; k < pinch_.size();) {
        const auto [fingerId, finger] = pinch_[k];
        const Touch* touch = nullptr;
        for (int i = 0; i < input.touchCount(); ++i) {
            if (input.getTouch(i).fingerId == fingerId) touch = &input.getTouch(i);
        }
        if (touch) {
            // A ray that misses the plane leaves the last point in place, and a lift is then
            // reported there.
            if (const std::optional<Vec2> at = onSurface(*pressCamera_, touch->position)) {
                pinchAt_[k] = *at;
            }
        }
        // The null test must stay first: it guards the reads after it, and the code below relies
        // on touch being set once lifted is false.
        const bool lifted =
            !touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled;
        if (lifted) {
            view->touchAt(web::TouchType::End, pinchAt_[k], finger);
            pinch_.erase(pinch_.begin() + static_cast<std::ptrdiff_t>(k));
            pinchAt_.erase(pinchAt_.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        if (touch->phase == TouchPhase::Moved)
            view->touchAt(web::TouchType::Move, pinchAt_[k], finger);
        ++k;
    }
    // Only when both fingers are up is the press over; another pinch then needs a new press.
    if (pinch_.empty()) pressFinger_ = -1;
}

}  // namespace hw::webview
