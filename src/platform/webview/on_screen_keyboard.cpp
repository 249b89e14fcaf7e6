/*
 * Puts a web view with keyboard content under a scene object and passes the keys it reports on as
 * the keyboard's own event. awake() makes that child; size and context calls then go through the
 * reference to it and do nothing while it is empty.
 */
#include "platform/webview/on_screen_keyboard.h"

#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/web/web_platform.h"
#include "platform/webview/register_module.h"
#include "platform/webview/web_view.h"

namespace hw::webview {

OnScreenKeyboard& OnScreenKeyboard::instantiate(Engine& engine, float width, float height) {
    // Fails before anything is made.
    WebView::checkSize(width, height);
    engine.service<web::WebPlatform>();
    auto& keyboard = engine.createObject("Keyboard").addComponent<OnScreenKeyboard>();
    // awake() makes the web view at the default size, so the requested size is applied afterwards.
    keyboard.resize(width, height);
    return keyboard;
}

WebView& OnScreenKeyboard::webView() const {
    return *webView_;
}

void OnScreenKeyboard::awake() {
    // A copied keyboard brings its source's web view along; it gets a page of its own.
    for (std::size_t i = gameObject().childCount(); i-- > 0;) {
        SceneObject& child = gameObject().childObject(i);
        // Counting down keeps the indexes still to visit valid while children are destroyed.
        if (child.getComponent<WebView>()) engine().destroyImmediate(child);
    }
    WebView& view = WebView::instantiate(engine(), kDefaultWidth, kDefaultHeight,
                                         WebViewOptions{.content = web::PageContent::Keyboard});
    view.gameObject().setLayer(gameObject().layer());
    view.transform().setParent(&transform(), false);
    webView_ = Ref<WebView>(view);
    keyConnection_ = view.keyTyped.subscribe([this](const std::string& key) {
        // Keys that arrive while the keyboard is inactive or disabled are dropped.
        if (!isActiveAndEnabled()) return;
        keyTyped.invokeEach(
            [&](const std::exception_ptr& e) { engine().reportException(this, "keyTyped", e); },
            key);
    });
}

void OnScreenKeyboard::showContext(const web::KeyboardContext& context) {
    if (webView_) webView_->showContext(context);
}

void OnScreenKeyboard::resize(float width, float height) {
    if (webView_) webView_->resize(width, height);
}

Vec2 OnScreenKeyboard::size() const {
    return webView_ ? webView_->size() : Vec2(0);
}

void OnScreenKeyboard::onDestroy() {
    // The subscription captures this object, so it must not outlive it.
    keyConnection_.disconnect();
}

void registerOnScreenKeyboard(io::Registry& registry) {
    io::registerComponent<OnScreenKeyboard>(registry, "OnScreenKeyboard");
}

}  // namespace hw::webview
