/*
 * Turns a page's open picker into rows or a text field and sends the user's answer back to the web
 * view. The view's pickerOpened leads to show(), which copies the picker, builds the entries and
 * lays out the controls; pickerClosed leads to hide(). While a picker is open, ChooseRow(),
 * Accept() and Dismiss() answer the view and leave the hiding to pickerClosed. Row, entry and
 * option numbers differ: a row plus scroll_ gives an entry, and the entry holds the option's
 * index. attach() must come first, since answers go through the view it stores.
 */
#include "windows/picker_panel.h"

#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scene_operation.h"
#include "platform/ui/text.h"
#include "platform/webview/web_view.h"
#include "windows/register_module.h"

#include <algorithm>
#include <utility>

namespace hw::windows {

namespace {

// A chosen option's mark, shown in the row's second text, left of its label.
constexpr const char* kTick = "\u2713";
constexpr const char* kGroupIndent = "   ";
// Group labels sit on the panel's own colour; option rows on a lighter one.
constexpr Color kOptionRow{0.2f, 0.22f, 0.26f, 1};
constexpr Color kGroupRow{0.1f, 0.11f, 0.13f, 1};

void setText(const Ref<ui::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void setActive(const Ref<ui::Button>& button, bool on) {
    if (button) button->gameObject().setActive(on);
}

ui::Text* labelOf(const ui::Button& button) {
    return button.gameObject().getComponentInChildren<ui::Text>();
}

// Null when the row has just one text, so callers check before they write the mark.
ui::Text* tickOf(const ui::Button& button) {
    const std::vector<ui::Text*> texts = button.gameObject().getComponentsInChildren<ui::Text>();
    return texts.size() > 1 ? texts[1] : nullptr;
}

std::string defaultTitle(const web::PagePicker& picker) {
    using web::PickerKind;
    switch (picker.kind) {
        case PickerKind::Select:
            return picker.multiple ? "Choose options" : "Choose an option";
        case PickerKind::Date:
            return "Choose a date";
        case PickerKind::Time:
            return "Choose a time";
        case PickerKind::DateTime:
            return "Choose a date and time";
        case PickerKind::Month:
            return "Choose a month";
        case PickerKind::Week:
            return "Choose a week";
        case PickerKind::Color:
            return "Choose a colour";
        case PickerKind::File:
            return "Choose files";
    }
    return "Choose";
}

std::string example(web::PickerKind kind) {
    using web::PickerKind;
    switch (kind) {
        case PickerKind::Date:
            return "2027-01-31";
        case PickerKind::Time:
            return "14:30";
        case PickerKind::DateTime:
            return "2027-01-31T14:30";
        case PickerKind::Month:
            return "2027-01";
        case PickerKind::Week:
            return "2027-W05";
        case PickerKind::Color:
            return "#3366ff";
        // These two take no typed value, and show() uses other messages for them.
        case PickerKind::Select:
        case PickerKind::File:
            break;
    }
    return "";
}

}  // namespace

void registerPickerPanel(io::Registry& registry) {
    io::registerComponent<PickerPanel>(registry, "PickerPanel")
        .field("title", &PickerPanel::title)
        .field("message", &PickerPanel::message)
        .field("valueField", &PickerPanel::valueField)
        .field("optionButtons", &PickerPanel::optionButtons)
        .field("scrollUpButton", &PickerPanel::scrollUpButton)
        .field("scrollDownButton", &PickerPanel::scrollDownButton)
        .field("okButton", &PickerPanel::okButton)
        .field("okLabel", &PickerPanel::okLabel)
        .field("cancelButton", &PickerPanel::cancelButton);
    // Just these two are registered as operations; scrolling and row taps are reached through the
    // connections attach() makes.
    ui::registerOperation<PickerPanel>(registry, "PickerPanel", "Accept", &PickerPanel::Accept);
    ui::registerOperation<PickerPanel>(registry, "PickerPanel", "Dismiss", &PickerPanel::Dismiss);
}

void PickerPanel::attach(webview::WebView& view) {
    // The old view's connections go before the new ones are made, so its pickers no longer show
    // here.
    viewConnections_.clear();
    view_ = Ref<webview::WebView>(&view);
    viewConnections_.push_back(
        view.pickerOpened.subscribe([this](const web::PagePicker& p) { show(p); }));
    viewConnections_.push_back(view.pickerClosed.subscribe([this] { hide(); }));
    // The controls stay the same when the view changes, so they are connected once; a second
    // attach() would otherwise make a click act twice.
    if (controlConnections_.empty()) {
        const auto onClick = [this](const Ref<ui::Button>& button, std::function<void()> f) {
            if (button) controlConnections_.push_back(button->onClick.subscribe(std::move(f)));
        };
        onClick(okButton, [this] { Accept(); });
        onClick(cancelButton, [this] { Dismiss(); });
        onClick(scrollUpButton, [this] { ScrollUp(); });
        onClick(scrollDownButton, [this] { ScrollDown(); });
        for (int row = 0; row < visibleRows(); ++row) {
            onClick(optionButtons[static_cast<std::size_t>(row)], [this, row] { ChooseRow(row); });
        }
        // Enter in the value field sets it, as in a browser's own picker.
        if (valueField) {
            controlConnections_.push_back(
                valueField->onSubmit.subscribe([this](const std::string&) { Accept(); }));
        }
    }
    // The view may have opened its picker before this call; that signal is past, so the panel is
    // filled here.
    if (const auto& open = view.picker()) show(*open);
}

bool PickerPanel::isShowing() const {
    return view_ && view_->picker() && gameObject().activeSelf();
}

bool PickerPanel::isTyping() const {
    return isShowing() && valueField && valueField->isFocused();
}

bool PickerPanel::typeKey(const std::string& key) {
    return isTyping() && valueField->typeKey(key);
}

void PickerPanel::show(const web::PagePicker& picker) {
    using web::PickerKind;
    // Kept as a copy, since scrolling and taps look up options after this call has returned.
    picker_ = picker;
    const bool select = picker.kind == PickerKind::Select;
    const bool file = picker.kind == PickerKind::File;
    setText(title, picker.label.empty() ? defaultTitle(picker) : picker.label);
    entries_.clear();
    chosen_.clear();
    scroll_ = 0;
    if (select) {
        std::string group;
        for (std::size_t i = 0; i < picker.options.size(); ++i) {
            const web::PickerOption& option = picker.options[i];
            // A label goes in where the group changes: options in groups none, A, A, B give option
            // 0, label A, options 1 and 2, label B, option 3. An ungrouped option clears the
            // remembered group, so the same name after it is labelled again.
            if (!option.group.empty() && option.group != group)
                entries_.push_back({-1, option.group});
            group = option.group;
            const int index = static_cast<int>(i);
            entries_.push_back({index, (group.empty() ? "" : kGroupIndent) + option.label});
            if (option.selected) chosen_.push_back(index);
        }
        // The list opens at the first chosen option.
        for (std::size_t e = 0; e < entries_.size() && !chosen_.empty(); ++e) {
            if (entries_[e].option == chosen_.front()) {
                // One row above the option stays in view when there is room: with four rows and
                // six entries, a first choice at entry 5 asks for 4, which the scrollBy(0) below
                // brings back to 2, showing entries 2 to 5.
                scroll_ = std::max(0, static_cast<int>(e) - (visibleRows() > 1 ? 1 : 0));
                break;
            }
        }
        scrollBy(0);  // within the list
    }
    setText(message, file     ? kFilesNotSupported
                     : select ? ""
                              : "Type it like " + example(picker.kind));
    if (message) message->gameObject().setActive(!select);
    if (okLabel) okLabel->text = file ? "OK" : select ? "Done" : "Set";
    // A select that takes one option is set by the tap on it; only OK and Done close others.
    setActive(okButton, !select || picker.multiple);
    // A file field has nothing to cancel: its OK dismisses the picker just as Cancel would.
    setActive(cancelButton, !file);
    gameObject().setActive(true);
    showRows();
    if (valueField) {
        const bool typed = !select && !file;
        valueField->gameObject().setActive(typed);
        if (typed) {
            valueField->setText(picker.value);
            valueField->activateInputField();
        }
    }
}

void PickerPanel::hide() {
    // A refusal just before closing must not put the next picker's field into editing.
    editAgain_ = false;
    if (valueField) valueField->deactivateInputField();
    gameObject().setActive(false);
}

void PickerPanel::showRows() {
    const bool select = picker_.kind == web::PickerKind::Select;
    for (int row = 0; row < visibleRows(); ++row) {
        const Ref<ui::Button>& button = optionButtons[static_cast<std::size_t>(row)];
        if (!button) continue;
        const int e = scroll_ + row;
        const bool shown = select && e < static_cast<int>(entries_.size());
        button->gameObject().setActive(shown);
        if (!shown) continue;
        const Entry& entry = entries_[static_cast<std::size_t>(e)];
        const bool option = entry.option >= 0;
        // The option test comes first, as a group label's -1 must not be used as an index.
        const bool disabled =
            option && picker_.options[static_cast<std::size_t>(entry.option)].disabled;
        if (ui::Text* label = labelOf(*button)) label->text = entry.text;
        if (ui::Text* tick = tickOf(*button))
            tick->text = option && isChosen(entry.option) ? kTick : "";
        // Group labels and disabled options take no taps; ChooseRow() checks both again for calls
        // that do not come from a button.
        button->interactable = option && !disabled;
        if (ui::Image* image = button->image()) image->color = option ? kOptionRow : kGroupRow;
    }
    const bool scrolls = select && static_cast<int>(entries_.size()) > visibleRows();
    setActive(scrollUpButton, scrolls);
    setActive(scrollDownButton, scrolls);
    if (scrollUpButton) scrollUpButton->interactable = scroll_ > 0;
    if (scrollDownButton) {
        // Seven entries in five rows: at scroll_ 2 the last entry is in view, 2 + 5 is not below
        // 7, and the arrow goes dead.
        scrollDownButton->interactable =
            scroll_ + visibleRows() < static_cast<int>(entries_.size());
    }
}

void PickerPanel::scrollBy(int entries) {
    // Held at 0 or more, since std::clamp needs an upper bound not below the lower one. Twelve
    // entries in five rows give 7, so pages of four go 0, 4, 7.
    const int last = std::max(0, static_cast<int>(entries_.size()) - visibleRows());
    scroll_ = std::clamp(scroll_ + entries, 0, last);
}

bool PickerPanel::isChosen(int option) const {
    return std::find(chosen_.begin(), chosen_.end(), option) != chosen_.end();
}

void PickerPanel::ScrollUp() {
    // A page at a time, keeping one row of the last page in view.
    scrollBy(-std::max(1, visibleRows() - 1));
    showRows();
}

void PickerPanel::ScrollDown() {
    // With one row the page would be 0 entries long, so at least one is moved.
    scrollBy(std::max(1, visibleRows() - 1));
    showRows();
}

void PickerPanel::ChooseRow(int row) {
    if (!isShowing() || row < 0 || row >= visibleRows()) return;
    const int e = scroll_ + row;
    if (e >= static_cast<int>(entries_.size())) return;
    const int option = entries_[static_cast<std::size_t>(e)].option;
    if (option < 0 || picker_.options[static_cast<std::size_t>(option)].disabled) return;
    if (!picker_.multiple) {
        view_->answerPicker({.chosen = {option}});
        return;
    }
    if (isChosen(option)) {
        std::erase(chosen_, option);
    } else {
        chosen_.push_back(option);
        // Kept in the page's order whatever the order of taps: with 1 and 4 ticked, a tap on 2
        // gives 1, 2, 4. Nothing reaches the view until Accept().
        std::sort(chosen_.begin(), chosen_.end());
    }
    showRows();
}

void PickerPanel::Accept() {
    using web::PickerKind;
    if (!isShowing()) return hide();
    switch (picker_.kind) {
        case PickerKind::Select:
            // The list may be empty, when the user has unticked everything.
            return view_->answerPicker({.chosen = chosen_});
        case PickerKind::File:
            return view_->dismissPicker();
        default:
            break;
    }
    // A missing field counts as empty text and goes through the same check.
    const std::string value = valueField ? valueField->text() : std::string();
    if (const auto error = web::pickerValueError(picker_.kind, value)) {
        // Said in the panel, which stays open; the field is edited again from the next frame
        // (the Enter that submitted it ends its editing after this).
        setText(message, *error + ".");
        editAgain_ = true;
        return;
    }
    view_->answerPicker({.value = value});
}

void PickerPanel::update() {
    // The flag is cleared whatever follows, so a refusal leads to one attempt and not one each
    // frame.
    if (!std::exchange(editAgain_, false) || !isShowing() || !valueField) return;
    valueField->activateInputField();
}

void PickerPanel::Dismiss() {
    if (!isShowing()) return hide();
    view_->dismissPicker();
}

std::vector<std::string> PickerPanel::rowTexts() const {
    std::vector<std::string> texts;
    for (const Ref<ui::Button>& button : optionButtons) {
        const ui::Text* label = button ? labelOf(*button) : nullptr;
        const ui::Text* tick = button ? tickOf(*button) : nullptr;
        const bool shown = button && button->gameObject().activeSelf() && label;
        // Hidden rows still add an empty string, so an index in the result matches the row given
        // to ChooseRow().
        texts.push_back(shown ? (tick && !tick->text.empty() ? tick->text + " " : "") + label->text
                              : "");
    }
    return texts;
}

}  // namespace hw::windows
