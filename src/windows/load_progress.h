#pragma once
// LoadProgress: what a browser window shows while its page loads: a thin bar under the
// address field that fills as the load goes on, and the refresh button turned into a stop
// button (its label "■" instead of "↻"; the window's refresh click stops the load then).
//
// The bar's width follows the load's stages as the web view reports them (WebView::
// loadProgress) and creeps on slowly between them, at most to kCreepLimit, so a page that
// never finishes still shows it is at work; it fills and goes when the load ends. The bar
// takes no touches.
//
// On the window template's "Load Progress" object (its rect's width is the full bar; the
// pivot at its left edge). Ownership: the window's object owns it; it holds the connection to
// the web view. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

#include <string>

namespace hw::ui {
class RectTransform;
class Text;
}  // namespace hw::ui
namespace hw::webview {
class WebView;
}  // namespace hw::webview

namespace hw::windows {

class LoadProgress : public Behaviour {
public:
    static constexpr const char* kRefreshLabel = "\u21BB";
    static constexpr const char* kStopLabel = "\u25A0";
    // The bar never shows more than this before the load has ended.
    static constexpr float kCreepLimit = 0.95f;

    // --- scene fields ---
    Ref<ui::RectTransform> fill;  // the part that grows, from the left
    Ref<ui::Text> refreshLabel;   // the refresh button's label

    // Follows the loads of `view` from now on.
    void attach(webview::WebView& view);
    // The fraction of the bar shown (0 to 1).
    float shown() const { return shown_; }

    void awake() override;
    void update() override;

private:
    void follow();

    Ref<webview::WebView> view_;
    Connection connection_;
    float fullWidth_ = 0;
    float shown_ = 0;
};

}  // namespace hw::windows
