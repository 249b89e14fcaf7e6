#pragma once
// WebViewSurface: the pointer side of a web view, on its surface object (next to the box
// collider the pointer-event system's physics raycaster hits).
//
// A click raises the web view's page click at the clicked point (WebView::clickAt). A finger's
// drag touches the page (WebView::touchAt: the touch starts where the finger pressed and
// follows it across the surface's plane), so the page scrolls as a phone's does, momentum
// included. A drag of the mouse or the gaze pointer scrolls the page by the pointer's travel
// (WebView::dragBy), so the page follows the pointer; a mouse wheel scrolls it too. A press
// that became a scroll (the pressed point moved on the screen past the event system's drag
// threshold, as a finger or a turning head moves it) gives the page no click when it ends.
// A second finger that comes down on the surface while the first presses it makes the
// gesture a pinch: the page gets both fingers (WebView::touchAt with finger 1), so it zooms
// as on a phone, and the surface follows the fingers from the input itself until they have
// lifted (the event system follows only the first finger; the press is taken from it, so the
// gesture gives no click).
// A keyboard page's surface takes each press as it is held instead (WebView::pressAt: down at
// the press, moves while the pointer slides, up at the release), so a long press on a key can
// offer its other forms and a slide choose one, by finger, mouse or gaze alike.
// Main thread, inside the event system's frame step; the pinch in update().

#include "platform/engine/component.h"
#include "platform/ui/event_handlers.h"

#include <optional>
#include <utility>
#include <vector>

namespace hw {
class Camera;
struct Touch;
}  // namespace hw

namespace hw::webview {

class WebView;

class WebViewSurface final : public Behaviour,
                             public ui::PointerClickHandler,
                             public ui::PointerUpHandler,
                             public ui::InitializePotentialDragHandler,
                             public ui::BeginDragHandler,
                             public ui::DragHandler,
                             public ui::EndDragHandler,
                             public ui::ScrollHandler {
public:
    // Page pixels scrolled per wheel notch.
    static constexpr float kWheelPixels = 100;

    void handlePointerClick(ui::PointerEventData& e) override;
    void handlePointerUp(ui::PointerEventData& e) override;
    void handleInitializePotentialDrag(ui::PointerEventData& e) override;
    void handleBeginDrag(ui::PointerEventData& e) override;
    void handleDrag(ui::PointerEventData& e) override;
    void handleEndDrag(ui::PointerEventData& e) override;
    void handleScroll(ui::PointerEventData& e) override;
    // A touch still on the page is cancelled (the surface goes away or is switched off).
    void onDisable() override;
    // Starts and follows a pinch.
    void update() override;

private:
    WebView* webView() const;
    // The web view when it shows a keyboard page, whose presses are held ones.
    WebView* keyboardView() const;
    // Where a screen position's ray meets the surface's plane (0..1 from the top-left corner
    // when on the surface), or nullopt when it runs parallel or the plane is behind the camera.
    std::optional<Vec2> onSurface(const ui::PointerEventData& e, Vec2 screen) const;
    std::optional<Vec2> pointerOnSurface(const ui::PointerEventData& e) const {
        return onSurface(e, e.position);
    }
    std::optional<Vec2> onSurface(const Camera& camera, Vec2 screen) const;
    void cancelTouch();
    // A second finger came down on the surface: the page gets both.
    void startPinch(const Camera& camera, const Touch& second, Vec2 at);
    void followPinch();
    // Notes when the pressed point has moved past the drag threshold on the screen.
    void noteTravel(const ui::PointerEventData& e);

    std::optional<Vec2> dragFrom_;
    bool touchDrag_ = false;  // the current drag is a finger's, dispatched as a touch
    bool scrolled_ = false;   // the current press became a scroll: no click at its end
    // The press on the surface now held: its finger (-1: none, or not a finger), its camera
    // and where it went down on the screen.
    int pressFinger_ = -1;
    Ref<Camera> pressCamera_;
    Vec2 pressScreen_{0};
    // Where the held press on a keyboard page is now.
    std::optional<Vec2> keyPress_;
    // The fingers of a pinch, by the input's finger id, in the page's finger order (0, 1).
    std::vector<std::pair<int, int>> pinch_;
    std::vector<Vec2> pinchAt_;  // where each was last on the surface
};

}  // namespace hw::webview
