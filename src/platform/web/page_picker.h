#pragma once
// PagePicker: a page control whose choice a phone browser takes in a pop-up of its own: the
// options of a <select>, the value of a date, time or colour field, the files of a file
// field. A headless browser never shows those pop-ups in the page's picture, so the backend
// reports the control (PageSink::pickerOpened) and the application shows the choice in its
// own window; the answer (WebView::answerPicker) sets the control as the user's choice does,
// with the page's `input` and `change` events.
//
// Value types only; any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw::web {

enum class PickerKind { Select, Date, Time, DateTime, Month, Week, Color, File };

// One <option> of a select, in document order.
struct PickerOption {
    std::string label;
    std::string group;  // the label of the <optgroup> it is in, "" outside one
    bool selected = false;
    bool disabled = false;
    bool operator==(const PickerOption&) const = default;
};

struct PagePicker {
    PickerKind kind = PickerKind::Select;
    std::string label;      // the control's label on the page (its <label>, aria-label or title)
    bool multiple = false;  // a select that keeps several options
    std::vector<PickerOption> options;  // a select's
    std::string value;                  // what a field holds now (its value attribute's form)
    bool operator==(const PagePicker&) const = default;
};

// The user's choice: the indices of the chosen options of a select (several when it is
// multiple), or the value typed for a field.
struct PickerAnswer {
    std::vector<int> chosen;
    std::string value;
};

// The most options a picker reports and the longest label kept (bytes); longer labels are cut.
inline constexpr std::size_t kMaxPickerOptions = 2000;
inline constexpr std::size_t kMaxPickerLabel = 200;

// "select", "date", "time", "datetime-local", "month", "week", "color", "file": the control's
// type as pages write it. pickerKindOf is its inverse (nullopt for any other type).
std::string_view pickerKindName(PickerKind kind);
std::optional<PickerKind> pickerKindOf(std::string_view type);

// The form a typed value of a field takes, to show the user ("YYYY-MM-DD", "#rrggbb", ...);
// "" for kinds that take no typed value.
std::string_view pickerValueFormat(PickerKind kind);
// Why `value` is not a value of such a field (naming the value and the form expected), or
// nullopt when it is one. An empty value clears the field and is allowed.
std::optional<std::string> pickerValueError(PickerKind kind, std::string_view value);

}  // namespace hw::web
