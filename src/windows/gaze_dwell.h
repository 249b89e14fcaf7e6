#pragma once
// GazeDwell: the browser's dwell click. While the active input module points with the view
// centre (the gaze module), resting the gaze on a window's control (a button or the address
// field, while it can be used; not the page or a corner, which are dragged) or on a key of the
// on-screen keyboard clicks it once after `dwellTime` seconds. The same control clicks again only
// after the gaze has left it; a press of the button restarts the wait (the press clicks by itself).
// The input module's dwellProgress shows how far the wait has come, which the gaze reticle draws as
// a filling ring.
//
// Keys are parts of the keyboard's page, so a key is told apart by where the gaze rests on
// the keyboard: the gaze stays on a key while it keeps within kKeyReachAcross and kKeyReachDown of
// where the wait began (a fifth of a key of the ten-key rows across, half a key of the four rows
// down).
//
// One per scene (the AR browser scene carries it on the application manager). `dwellTime`
// outside 0.3 to 2 seconds is brought into that range and logged at start-up. Main thread.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace hw::ui {
class PointerEventData;
}

namespace hw::webview {
class WebView;
}  // namespace hw::webview

namespace hw::windows {

class GazeDwell final : public Behaviour {
public:
    static constexpr float kMinDwellTime = 0.3f;
    static constexpr float kMaxDwellTime = 2.0f;
    // Page fractions across and down within which the gaze stays on one key.
    static constexpr float kKeyReachAcross = 0.02f;
    static constexpr float kKeyReachDown = 0.12f;

    // Scene setting: seconds of rest before a click.
    float dwellTime = 1.0f;

    void start() override;
    void update() override;
    void onDisable() override;

private:
    // What the gaze rests on: a control, or a point of the keyboard's page.
    struct Target {
        Ref<SceneObject> control;
        Ref<webview::WebView> keyboard;
        Vec2 key{0};
        bool any() const { return control || keyboard; }
    };
    Target targetOf(const ui::PointerEventData& pointer) const;
    bool same(const Target& a, const Target& b) const;
    void click(const Target& target) const;
    void showProgress(float progress) const;

    Target target_;
    float elapsed_ = 0;
    bool clicked_ = false;  // the target clicked and the gaze has not left it since
};

}  // namespace hw::windows
