#pragma once
// DialogPanel: the small panel in a browser window that shows a JavaScript dialog of the
// window's page (alert, confirm, prompt, leave-page) and gives the user's answer to it.
//
// The window attaches its main web view once it is made. When the page opens a dialog the
// panel shows the message with OK and Cancel (an alert has OK only; a leave-page question
// says so and offers Leave and Stay); for a prompt it shows a text field with the default
// answer, focused and selected, so the keyboards type into it (WindowController::typeKey and
// the field's own hardware-key reading) and Enter answers OK. OK or Cancel answers the web
// view (WebView::answerDialog) and hides the panel; so does the web view when the dialog goes
// any other way (a navigation, the 60 s limit).
//
// From the third dialog a page opens in a row (without leaving the page) the panel also
// offers "Don't let this page show more dialogs", as phone browsers do: chosen, it dismisses
// the dialog, and the page answers its further dialogs itself, unseen and without waiting for a
// frame (an alert as read, a confirm or prompt as cancelled), until it shows another document.
// A leave-page question is always shown: it guards what the user typed.
//
// The panel's object in the window template starts inactive; its buttons carry the gaze
// settings every window control has. Ownership: the window's object owns the panel and its
// controls; the panel holds the connections to them and to the web view. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

#include <optional>
#include <string>
#include <vector>

namespace hw::ui {
class Button;
class InputField;
class Text;
}  // namespace hw::ui
namespace hw::web {
struct PageDialog;
}  // namespace hw::web
namespace hw::webview {
class WebView;
}  // namespace hw::webview

namespace hw::windows {

class DialogPanel : public Behaviour {
public:
    // What a leave-page question says (pages cannot choose its text).
    static constexpr const char* kLeaveMessage =
        "Leave this page? Changes you made may not be saved.";

    // --- scene fields ---
    Ref<ui::Text> title;
    Ref<ui::Text> message;
    Ref<ui::InputField> promptField;
    Ref<ui::Button> okButton;
    Ref<ui::Text> okLabel;
    Ref<ui::Button> cancelButton;
    Ref<ui::Text> cancelLabel;
    Ref<ui::Button> blockButton;  // the offer to block further dialogs (optional)

    // Shows the dialogs of `view` from now on (again: of the new view only).
    void attach(webview::WebView& view);
    // The page's dialog is shown and waits for the user.
    bool isShowing() const;
    // The prompt's text field is being edited.
    bool isTyping() const;
    // A key from the on-screen keyboard into the prompt's field; false when it is not edited.
    bool typeKey(const std::string& key);
    // The user's answers (the buttons; scenes may bind them too).
    void Accept();
    void Dismiss();
    // Dismisses the dialog; the page's further dialogs are answered without reaching the
    // panel (WebView::blockDialogs).
    void BlockDialogs();

    // Dialogs of one page shown before the panel offers to block the rest.
    static constexpr int kDialogsBeforeBlockOffer = 2;

private:
    void show(const web::PageDialog& dialog);
    void placeBlockOffer(bool prompt, bool offered);
    void hide();

    Ref<webview::WebView> view_;
    std::vector<Connection> viewConnections_;
    std::vector<Connection> controlConnections_;
    int shownOnPage_ = 0;  // dialogs the current page has shown in a row
    // Rows as the template has them: the offer's and the message's height in the panel.
    std::optional<float> offerRow_;
    std::optional<float> messageRow_;
    static constexpr float kMessageStepDown = 18;  // canvas units, under an offer at the top
};

}  // namespace hw::windows
