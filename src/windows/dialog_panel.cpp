/*
 * Carries a page's dialog from opening to answer. attach subscribes to the web view, whose
 * dialogOpened event leads to show and whose dialogClosed event leads to hide. The buttons and
 * Enter call Accept or Dismiss, which pass the answer to the web view and leave the hiding to
 * dialogClosed. Whether a dialog is waiting is read from the web view, so the panel keeps no copy
 * of it.
 */
#include "windows/dialog_panel.h"

#include "platform/io/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scene_operation.h"
#include "platform/ui/text.h"
#include "platform/web/web_view.h"

namespace hw::windows {

namespace {

const auto registration = io::registerComponent<DialogPanel>("DialogPanel")
                              .field("title", &DialogPanel::title)
                              .field("message", &DialogPanel::message)
                              .field("promptField", &DialogPanel::promptField)
                              .field("okButton", &DialogPanel::okButton)
                              .field("okLabel", &DialogPanel::okLabel)
                              .field("cancelButton", &DialogPanel::cancelButton)
                              .field("cancelLabel", &DialogPanel::cancelLabel);
const auto accept =
    ui::registerOperation<DialogPanel>("DialogPanel", "Accept", &DialogPanel::Accept);
const auto dismiss =
    ui::registerOperation<DialogPanel>("DialogPanel", "Dismiss", &DialogPanel::Dismiss);

void setText(const Ref<ui::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

void DialogPanel::attach(web::WebView& view) {
    // Dropping the old view's connections keeps its dialogs from reaching a panel that now serves
    // another view.
    viewConnections_.clear();
    view_ = Ref<web::WebView>(&view);
    viewConnections_.push_back(
        view.dialogOpened.subscribe([this](const web::PageDialog& d) { show(d); }));
    viewConnections_.push_back(view.dialogClosed.subscribe([this] { hide(); }));
    // These handlers look up view_ when they run, so they serve a later view too; wiring them
    // again would answer twice per click.
    if (controlConnections_.empty()) {
        if (okButton)
            controlConnections_.push_back(okButton->onClick.subscribe([this] { Accept(); }));
        if (cancelButton) {
            controlConnections_.push_back(cancelButton->onClick.subscribe([this] { Dismiss(); }));
        }
        // Enter in the prompt's field answers OK, as in a browser.
        if (promptField) {
            controlConnections_.push_back(
                promptField->onSubmit.subscribe([this](const std::string&) { Accept(); }));
        }
    }
    // A dialog opened before the subscription sent its event unheard, so it is shown here.
    if (const auto& open = view.dialog()) show(*open);
}

bool DialogPanel::isShowing() const {
    return view_ && view_->dialog() && gameObject().activeSelf();
}

bool DialogPanel::isTyping() const {
    return isShowing() && promptField && promptField->isFocused();
}

bool DialogPanel::typeKey(const std::string& key) {
    return isTyping() && promptField->typeKey(key);
}

void DialogPanel::Accept() {
    // With no dialog waiting, or the view gone, there is nothing to answer and the panel just
    // closes.
    if (!view_ || !view_->dialog()) return hide();
    const bool prompt = view_->dialog()->kind == web::DialogKind::Prompt;
    // Only a prompt sends the field's text; other kinds send an empty string, even if the field
    // still holds an earlier answer.
    view_->answerDialog(true, prompt && promptField ? promptField->text() : std::string());
}

void DialogPanel::Dismiss() {
    if (!view_ || !view_->dialog()) return hide();
    view_->answerDialog(false);
}

void DialogPanel::show(const web::PageDialog& dialog) {
    using web::DialogKind;
    const bool leave = dialog.kind == DialogKind::BeforeUnload;
    setText(title, leave ? "Leave this page?" : "This page says");
    setText(message, leave ? kLeaveMessage : dialog.message);
    setText(okLabel, leave ? "Leave" : "OK");
    setText(cancelLabel, leave ? "Stay" : "Cancel");
    if (cancelButton) cancelButton->gameObject().setActive(dialog.kind != DialogKind::Alert);
    gameObject().setActive(true);
    if (promptField) {
        const bool prompt = dialog.kind == DialogKind::Prompt;
        promptField->gameObject().setActive(prompt);
        if (prompt) {
            // The default answer goes in before the field is activated, so editing starts from it
            // and not from the last prompt's text.
            promptField->setText(dialog.defaultPrompt);
            promptField->activateInputField();
        }
    }
}

void DialogPanel::hide() {
    if (promptField) promptField->deactivateInputField();
    gameObject().setActive(false);
}

}  // namespace hw::windows
