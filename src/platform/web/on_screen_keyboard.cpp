/*
 * Builds the on-screen keyboard as a scene object with a web view of the keyboard page as its
 * child, and passes the keys typed there on to its own listeners. The view is held through a Ref
 * that is tested before it is used, so resizing, measuring and destruction cope with a view that
 * is gone.
 */
#include "platform/web/on_screen_keyboard.h"

#include "platform/engine/engine.h"
#include "platform/web/web_view.h"

namespace hw::web {

OnScreenKeyboard& OnScreenKeyboard::instantiate(Engine& engine, float width, float height) {
    WebView& view = WebView::instantiate(engine, width, height,
                                         WebViewOptions{.content = PageContent::Keyboard});
    SceneObject& object = engine.createObject("Keyboard");
    view.transform().setParent(&object.transform(), false);
    auto& keyboard = object.addComponent<OnScreenKeyboard>();
    keyboard.webView_ = Ref<WebView>(view);
    keyboard.keySubscription_ = view.keyTyped.subscribe([ref = Ref<OnScreenKeyboard>(keyboard)](
                                                            const std::string& key) {
        // The subscription sits with the view, so the keyboard may be gone or disabled when a key
        // arrives; such keys are dropped.
        if (!ref || !ref->isActiveAndEnabled()) return;
        ref->keyTyped.invokeEach(
            [&](const std::exception_ptr& e) { ref->engine().reportException(ref.get(), "keyTyped", e); },
            key);
    });
    return keyboard;
}

void OnScreenKeyboard::resize(float width, float height) {
    if (webView_) webView_->resize(width, height);
}

Vec2 OnScreenKeyboard::size() const { return webView_ ? webView_->size() : Vec2(0); }

void OnScreenKeyboard::onDestroy() {
    if (webView_) webView_->keyTyped.unsubscribe(keySubscription_);
}

}  // namespace hw::web
