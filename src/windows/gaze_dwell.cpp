/*
 * Clicks what the user's gaze rests on once the rest has lasted long enough. Each frame update()
 * takes the view pointer from the active input module, has targetOf() turn its hit into a control
 * or a point on the keyboard, and compares that with the target kept from earlier frames. A new
 * target restarts the time; an unchanged one adds to it until click() runs. The target, the time
 * and the clicked mark belong together and are reset together.
 */
#include "windows/gaze_dwell.h"

#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/io/field_codecs.h"
#include "platform/io/reflection.h"
#include "platform/ui/base_input_module.h"
#include "platform/ui/button.h"
#include "platform/ui/event_data.h"
#include "platform/ui/event_system.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/selectable.h"
#include "platform/webview/on_screen_keyboard.h"
#include "platform/webview/web_view.h"
#include "windows/corner.h"
#include "windows/register_module.h"
#include "windows/window_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hw::windows {

namespace {

ui::BaseInputModule* activeModule() {
    const ui::EventSystem* events = ui::EventSystem::current();
    return events ? events->currentInputModule() : nullptr;
}
}  // namespace

void registerGazeDwell(io::Registry& registry) {
    io::registerComponent<GazeDwell>(registry, "GazeDwell")
        .field("dwellTime", &GazeDwell::dwellTime);
}

void GazeDwell::start() {
    // Clamping cannot mend NaN, so a value that is not finite becomes 1 second; 0.1 becomes 0.3
    // and 5 becomes 2. NaN also differs from any number, so the test below catches it.
    const float kept =
        std::isfinite(dwellTime) ? std::clamp(dwellTime, kMinDwellTime, kMaxDwellTime) : 1.0f;
    if (kept != dwellTime) {
        engine().log().warning("GazeDwell on '" + gameObject().path() + "': dwellTime " +
                               io::floatJson(dwellTime).dump() + " is outside 0.3 to 2 s; using " +
                               io::floatJson(kept).dump());
        dwellTime = kept;
    }
}

void GazeDwell::onDisable() {
    // Empties the ring, since update() no longer runs to do it.
    showProgress(0);
    target_ = {};
    elapsed_ = 0;
    clicked_ = false;
}

GazeDwell::Target GazeDwell::targetOf(const ui::PointerEventData& pointer) const {
    SceneObject* hit = pointer.currentHit.gameObject();
    if (!hit) return {};
    const core::GameManager* gm = core::GameManager::Instance();
    // The keyboard is tried first because a hit on it must give a point on its page; its keys are
    // not scene objects.
    if (gm && gm->keyboard) {
        webview::WebView& view = gm->keyboard->webView();
        if (hit->parentObject() == &view.gameObject()) {
            const Vec3 local =
                view.transform().inverseTransformPoint(pointer.currentHit.worldPosition);
            return {.keyboard = Ref<webview::WebView>(&view),
                    .key = view.surfacePointFromLocal(local)};
        }
    }
    // The object hit may be a child, such as a button's label, so the handler that would take the
    // event is looked up. One that takes only presses serves as well.
    SceneObject* control = ui::handlerFor(hit, ui::EventKind::PointerClick);
    if (!control) control = ui::handlerFor(hit, ui::EventKind::PointerDown);
    // Buttons and the address field are controls (selectables); the page and the corners,
    // which are dragged, are not.
    const ui::Selectable* selectable = control ? control->getComponent<ui::Selectable>() : nullptr;
    if (!selectable || control->getComponentInParent<Corner>()) return {};
    // A control switched off (a history button with no history) fills nothing.
    const ui::Button* button = control->getComponentInParent<ui::Button>();
    if (!selectable->isInteractable() ||
        (button && !(button->interactable && button->isActiveAndEnabled()))) {
        return {};
    }
    if (!control->getComponentInParent<WindowController>()) return {};
    return {.control = Ref<SceneObject>(control)};
}

// Two empty targets count as the same. The kept key point stays where the wait began, so slow
// drift adds up: from 0.50 across, 0.515 is still the same key, but 0.53 is 0.03 away and starts a
// new wait.
bool GazeDwell::same(const Target& a, const Target& b) const {
    if (a.control || b.control) return a.control == b.control;
    if (a.keyboard != b.keyboard) return false;
    const Vec2 d = glm::abs(a.key - b.key);
    return d.x <= kKeyReachAcross && d.y <= kKeyReachDown;
}

void GazeDwell::click(const Target& target) const {
    if (webview::WebView* keyboard = target.keyboard.get()) {
        // Clicks the point where the wait began, not where the gaze has drifted since.
        keyboard->clickAt(target.key);
        return;
    }
    SceneObject* control = target.control.get();
    for (ui::EventKind kind :
         {ui::EventKind::PointerDown, ui::EventKind::PointerUp, ui::EventKind::PointerClick}) {
        if (!control) return;  // a handler took it away
        ui::PointerEventData record(ui::EventSystem::current());
        ui::execute(control, record, kind);
        control = target.control.get();
    }
}

void GazeDwell::showProgress(float progress) const {
    if (ui::BaseInputModule* module = activeModule()) module->dwellProgress = progress;
}

void GazeDwell::update() {
    ui::BaseInputModule* module = activeModule();
    // Null without a module too, so past the check below module can be used.
    const ui::PointerEventData* pointer = module ? module->viewPointerRecord() : nullptr;
    if (!pointer) {
        // Not gazing: no dwell runs, and a gaze that comes back starts afresh.
        target_ = {};
        elapsed_ = 0;
        clicked_ = false;
        return;
    }
    const Target now = targetOf(*pointer);
    if (!same(now, target_)) {
        target_ = now;
        elapsed_ = 0;
        clicked_ = false;
    }
    // The press clicks by itself; the rest that goes on after it is no call for another
    // click (a key held for its long press would type twice).
    if (engine().input().getMouseButton(0)) {
        elapsed_ = 0;
        clicked_ = true;
    }
    if (!target_.any() || clicked_) {
        module->dwellProgress = 0;
        return;
    }
    // With a dwellTime of 1 and frames of 0.25 s the ring shows 0.25, 0.5 and 0.75, and the fourth
    // frame clicks.
    elapsed_ += engine().time().deltaTime;
    if (elapsed_ < dwellTime) {
        module->dwellProgress = elapsed_ / dwellTime;
        return;
    }
    module->dwellProgress = 0;
    // Marked before the click runs its handlers: if one disables this component, the reset in
    // onDisable() stands.
    clicked_ = true;
    click(target_);
}

}  // namespace hw::windows
