/*
 * Shows the dialogs of one web view in a panel and sends the user's answer back to that view.
 * attach() ties the view's events to show() and hide(), and the panel's controls to the answers.
 * Each answer asks the view afresh whether a dialog is open and leaves the closing to its
 * dialogClosed event, so the panel holds no copy of the dialog. What it does keep is a count for
 * the current page and the template rows from which it moves controls.
 */
#include "windows/dialog_panel.h"

#include "platform/io/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scene_operation.h"
#include "platform/ui/text.h"
#include "platform/webview/web_view.h"
#include "windows/register_module.h"

namespace hw::windows {

namespace {

void setText(const Ref<ui::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

void registerDialogPanel(io::Registry& registry) {
    io::registerComponent<DialogPanel>(registry, "DialogPanel")
        .field("title", &DialogPanel::title)
        .field("message", &DialogPanel::message)
        .field("promptField", &DialogPanel::promptField)
        .field("okButton", &DialogPanel::okButton)
        .field("okLabel", &DialogPanel::okLabel)
        .field("cancelButton", &DialogPanel::cancelButton)
        .field("cancelLabel", &DialogPanel::cancelLabel)
        .field("blockButton", &DialogPanel::blockButton);
    ui::registerOperation<DialogPanel>(registry, "DialogPanel", "Accept", &DialogPanel::Accept);
    ui::registerOperation<DialogPanel>(registry, "DialogPanel", "Dismiss", &DialogPanel::Dismiss);
    ui::registerOperation<DialogPanel>(registry, "DialogPanel", "BlockDialogs",
                                       &DialogPanel::BlockDialogs);
}

void DialogPanel::attach(webview::WebView& view) {
    viewConnections_.clear();
    view_ = Ref<webview::WebView>(&view);
    shownOnPage_ = 0;
    viewConnections_.push_back(
        view.dialogOpened.subscribe([this](const web::PageDialog& d) { show(d); }));
    viewConnections_.push_back(view.dialogClosed.subscribe([this] { hide(); }));
    // Another page starts with no dialogs counted.
    viewConnections_.push_back(
        view.urlChanged.subscribe([this](const auto&) { shownOnPage_ = 0; }));
    // Made once and kept across views: the handlers go through view_, so they serve a later view
    // unchanged, and connecting again would answer twice for one tap.
    if (controlConnections_.empty()) {
        if (okButton)
            controlConnections_.push_back(okButton->onClick.subscribe([this] { Accept(); }));
        if (cancelButton) {
            controlConnections_.push_back(cancelButton->onClick.subscribe([this] { Dismiss(); }));
        }
        if (blockButton) {
            controlConnections_.push_back(
                blockButton->onClick.subscribe([this] { BlockDialogs(); }));
        }
        // Enter in the prompt's field answers OK, as in a browser.
        if (promptField) {
            controlConnections_.push_back(
                promptField->onSubmit.subscribe([this](const std::string&) { Accept(); }));
        }
    }
    // A dialog opened before this call has already sent its event, so it is shown from here.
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
    // With no dialog open there is nothing to answer, so a late tap just puts the panel away.
    if (!view_ || !view_->dialog()) return hide();
    const bool prompt = view_->dialog()->kind == web::DialogKind::Prompt;
    // Only a prompt sends the field's text; other kinds send an empty string. The panel is not
    // hidden here but when dialogClosed arrives.
    view_->answerDialog(true, prompt && promptField ? promptField->text() : std::string());
}

void DialogPanel::Dismiss() {
    if (!view_ || !view_->dialog()) return hide();
    view_->answerDialog(false);
}

void DialogPanel::BlockDialogs() {
    // Blocking comes before the dismissal, so a dialog the page opens as soon as it gets its
    // answer already meets the block.
    if (view_) view_->blockDialogs();
    Dismiss();
}

void DialogPanel::show(const web::PageDialog& dialog) {
    using web::DialogKind;
    const bool leave = dialog.kind == DialogKind::BeforeUnload;
    // Counted before the test below: the third dialog makes this 3, which is above 2, so the offer
    // appears. A leave-page question neither counts nor carries the offer.
    if (!leave) ++shownOnPage_;
    if (blockButton)
        placeBlockOffer(dialog.kind == DialogKind::Prompt,
                        !leave && shownOnPage_ > kDialogsBeforeBlockOffer);
    setText(title, leave ? "Leave this page?" : "This page says");
    setText(message, leave ? kLeaveMessage : dialog.message);
    setText(okLabel, leave ? "Leave" : "OK");
    setText(cancelLabel, leave ? "Stay" : "Cancel");
    if (cancelButton) cancelButton->gameObject().setActive(dialog.kind != DialogKind::Alert);
    gameObject().setActive(true);
    // The panel is active by now, and the field gets its text before its focus. For other kinds
    // the field is switched off, or it would stay from an earlier prompt.
    if (promptField) {
        const bool prompt = dialog.kind == DialogKind::Prompt;
        promptField->gameObject().setActive(prompt);
        if (prompt) {
            promptField->setText(dialog.defaultPrompt);
            promptField->activateInputField();
        }
    }
}

// Needs blockButton, which show() checks. It also runs when nothing is offered, to undo the places
// an earlier prompt left.
void DialogPanel::placeBlockOffer(bool prompt, bool offered) {
    SceneObject& offer = blockButton->gameObject();
    offer.setActive(offered);
    // Read once, before the first move; later the position may be the moved one.
    if (!offerRow_) offerRow_ = offer.transform().localPosition().y;
    // An alert or a confirm leaves the prompt's row free; with a prompt there, the offer
    // takes the title's place at the top of the panel (the title stands down meanwhile).
    const auto* panel = gameObject().getComponent<ui::RectTransform>();
    const auto* own = offer.getComponent<ui::RectTransform>();
    const bool atTop = prompt && offered && title && panel && own;
    if (title) title->gameObject().setActive(!atTop);
    Vec3 p = offer.transform().localPosition();
    // Heights are halved because positions count from the panel's middle: a panel 200 high and an
    // offer 30 high give 170 / 2 - 2 = 83.
    p.y = atTop ? (panel->height() - own->height()) / 2 - 2 : *offerRow_;
    offer.transform().setLocalPosition(p);
    // The message steps down out of the offer's way.
    if (message) {
        if (!messageRow_) messageRow_ = message->transform().localPosition().y;
        Vec3 m = message->transform().localPosition();
        // Worked out from the kept row, not the present one, so repeated prompts do not add up: a
        // row of 10 gives -8 each time.
        m.y = *messageRow_ - (atTop ? kMessageStepDown : 0);
        message->transform().setLocalPosition(m);
    }
}

void DialogPanel::hide() {
    if (promptField) promptField->deactivateInputField();
    gameObject().setActive(false);
}

}  // namespace hw::windows
