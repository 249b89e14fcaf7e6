#pragma once
// OnScreenKeyboard: a keyboard drawn as a web page on a surface of its own, that reports the
// keys the user presses on it as key strings (key_string.h). Its layout follows the field being
// edited and a readout line above the keys shows that field's text with its caret
// (showContext).
//
// The keyboard makes its own web view as a child when it awakes (instantiate() makes an
// object "Keyboard" with it), showing the backend's keyboard page (PageContent::Keyboard). Like a
// web view, its origin is the midpoint of its top edge and the keys hang below it, facing +z. It is
// an ordinary scene object: parent it under what it should follow, (de)activate it to show and hide
// it. keyTyped is raised on the main thread, at the dispatcher drain after the press.
//
//   OnScreenKeyboard& keyboard = OnScreenKeyboard::instantiate(engine);
//   keyboard.removeAllListeners();
//   Connection c = keyboard.keyTyped.subscribe([&](const std::string& key) {
//   view.handleKeyboardInput(key); });
//
// Ownership: the scene owns the object, the keyboard object owns its web view child.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/web/keyboard_context.h"

#include <string>

namespace hw {
class Engine;
}

namespace hw::webview {

class WebView;

class OnScreenKeyboard final : public Behaviour {
public:
    static constexpr float kDefaultWidth = 0.6f;    // metres
    static constexpr float kDefaultHeight = 0.25f;  // metres

    // Throws like WebView::instantiate (no web platform, bad size).
    static OnScreenKeyboard& instantiate(Engine& engine, float width = kDefaultWidth,
                                         float height = kDefaultHeight);

    Event<OnScreenKeyboard, const std::string&> keyTyped;
    void removeAllListeners() { keyTyped.clear(); }

    // The layout and the readout line for the text being edited (keyboard_context.h); the page
    // is told only when it differs from what it shows.
    void showContext(const web::KeyboardContext& context);

    // New size of the keyboard's surface in metres (the page lays its keys out again).
    void resize(float width, float height);
    Vec2 size() const;
    WebView& webView() const;

    void awake() override;
    void onDestroy() override;

private:
    Ref<WebView> webView_;
    Connection keyConnection_;
};

}  // namespace hw::webview
