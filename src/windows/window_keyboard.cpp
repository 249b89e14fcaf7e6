/*
 * Links a window to the on-screen keyboard held by the game manager. One method tells the keyboard
 * which text is being edited; the other scrolls the page when the keyboard covers its focused
 * field. Both reach the keyboard only while this window is the manager's current one.
 */
#include "core/game_manager.h"
#include "platform/engine/camera.h"
#include "platform/engine/transform.h"
#include "platform/ui/input_field.h"
#include "platform/webview/on_screen_keyboard.h"
#include "platform/webview/web_view.h"
#include "windows/dialog_panel.h"
#include "windows/field_reveal.h"
#include "windows/keyboard_text.h"
#include "windows/picker_panel.h"
#include "windows/window_controller.h"

namespace hw::windows {

using core::GameManager;

void WindowController::showKeyboardContext() {
    GameManager* gm = GameManager::boundInstance();
    if (!gm || gm->currentWindow.get() != this || !gm->keyboard) return;
    // The tests below run in order of priority, from the address field to the page's own field. If
    // none is being typed in, the default context is still passed on.
    web::KeyboardContext context;
    if (urlField && urlField->isFocused()) {
        context = keyboardTextOf(*urlField, web::KeyboardMode::Address);
    } else if (dialogPanel && dialogPanel->isTyping() && dialogPanel->promptField) {
        context = keyboardTextOf(*dialogPanel->promptField, web::KeyboardMode::Text);
    } else if (pickerPanel && pickerPanel->isTyping() && pickerPanel->valueField) {
        context = keyboardTextOf(*pickerPanel->valueField, web::KeyboardMode::Text);
    } else if (mainWebView && mainWebView->focusedField()) {
        context = keyboardTextOf(*mainWebView->focusedField());
    }
    gm->keyboard->showContext(context);
}

void WindowController::revealFocusedField() {
    const std::optional<web::PageField>& field = mainWebView->focusedField();
    if (!field) {
        // Forgetting the place lets the same field be revealed again when it regains focus.
        revealedField_.reset();
        return;
    }
    const std::pair place{field->position, field->size};
    if (revealedField_ == place) return;  // its text changed, not its place
    // Stored before the checks below, so one place gets one attempt until the field moves or loses
    // focus.
    revealedField_ = place;
    GameManager* gm = GameManager::boundInstance();
    const Camera* camera = Camera::main();
    if (!gm || gm->currentWindow.get() != this || !gm->keyboard || !camera) return;
    const webview::OnScreenKeyboard& keyboard = *gm->keyboard;
    if (!keyboard.gameObject().activeInHierarchy()) return;
    const web::PageSize pixels = mainWebView->pixelSize();
    // Both sizes are divisors below.
    if (pixels.width <= 0 || pixels.height <= 0) return;
    const float top =
        keyboardCoverTop(*mainWebView, keyboard.webView(), camera->transform().position());
    const float dy = revealScroll(*field, top, static_cast<float>(pixels.height));
    if (dy <= 0) return;
    // The field's middle as a fraction of the page: position (100, 200) and size (200, 40) on an
    // 800 by 600 page give about (0.25, 0.37).
    const Vec2 centre = (field->position + field->size * 0.5f) /
                        Vec2(static_cast<float>(pixels.width), static_cast<float>(pixels.height));
    mainWebView->scrollPixels(Vec2(0, dy), centre);
}

}  // namespace hw::windows
