#pragma once
// PickerPanel: the panel in a browser window that takes the choice for a page control whose
// pop-up a phone browser shows itself (platform/web/page_picker.h): a <select>'s options, a
// date, time or colour field's value, a file field.
//
// A select shows its options as finger-sized rows, the chosen ones marked with a tick, the
// labels of their groups above them, disabled ones grayed, and arrows to scroll a long list.
// A tap on an option chooses it and closes the panel; in a select that keeps several options
// a tap ticks or unticks one and Done sets them all. A date, time or colour field shows the
// value it holds in a text field, focused and selected, with the form to type (2027-01-31,
// 14:30, #3366ff); Enter or Set checks it and sets a good one; for a value that does not fit
// it says what is wrong and selects the text for typing again. A file field says that choosing
// files is not supported. Cancel leaves the control as it is. Whatever is set reaches the page as
// the user's choice, with its input and change events (WebView::answerPicker).
//
// The panel's object in the window template starts inactive. Ownership: the window's object
// owns the panel and its controls; the panel holds the connections to them and to the web
// view. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/web/page_picker.h"

#include <string>
#include <vector>

namespace hw::ui {
class Button;
class InputField;
class Text;
}  // namespace hw::ui
namespace hw::webview {
class WebView;
}  // namespace hw::webview

namespace hw::windows {

class PickerPanel : public Behaviour {
public:
    static constexpr const char* kFilesNotSupported =
        "Choosing files is not supported in this browser.";

    // --- scene fields ---
    Ref<ui::Text> title;
    Ref<ui::Text> message;
    Ref<ui::InputField> valueField;
    // The option rows, top first; each button's first Text below it is its label, the second
    // its tick.
    std::vector<Ref<ui::Button>> optionButtons;
    Ref<ui::Button> scrollUpButton;
    Ref<ui::Button> scrollDownButton;
    Ref<ui::Button> okButton;
    Ref<ui::Text> okLabel;
    Ref<ui::Button> cancelButton;

    // Shows the pickers of `view` from now on (again: of the new view only).
    void attach(webview::WebView& view);
    bool isShowing() const;
    // The value field is being edited.
    bool isTyping() const;
    // A key from the on-screen keyboard into the value field; false when it is not edited.
    bool typeKey(const std::string& key);

    // The buttons (scenes may bind them too): set what was chosen or typed, leave it, scroll.
    void Accept();
    void Dismiss();
    void ScrollUp();
    void ScrollDown();
    // A tap on option row `row` (0: the top one shown).
    void ChooseRow(int row);

    // Takes the value field's editing up again after a value it refused.
    void update() override;

    // --- what is shown (tests and tools) ---
    // The text of each option row as shown, a tick first when chosen ("" for a hidden row).
    std::vector<std::string> rowTexts() const;
    // The first entry shown (entries are the options and the labels of their groups).
    int scroll() const { return scroll_; }

private:
    // A row of the list: an option (its index) or the label of the group below it (-1).
    struct Entry {
        int option = -1;
        std::string text;
    };

    void show(const web::PagePicker& picker);
    void hide();
    void showRows();
    void scrollBy(int entries);
    bool isChosen(int option) const;
    int visibleRows() const { return static_cast<int>(optionButtons.size()); }

    Ref<webview::WebView> view_;
    web::PagePicker picker_;
    std::vector<Entry> entries_;
    std::vector<int> chosen_;
    int scroll_ = 0;
    bool editAgain_ = false;
    std::vector<Connection> viewConnections_;
    std::vector<Connection> controlConnections_;
};

}  // namespace hw::windows
