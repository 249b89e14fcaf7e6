#include "platform/web/page_picker.h"

#include <array>
#include <regex>
#include <utility>

namespace hw::web {
namespace {

struct KindInfo {
    PickerKind kind;
    std::string_view name;
    std::string_view format;   // shown to the user
    std::string_view pattern;  // what the field's value attribute takes
};

// The value forms of HTML's date and time fields (the "valid ... string"s), with the ranges
// of their parts; the page's own field has the last word on min, max and step.
constexpr std::array<KindInfo, 8> kKinds{{
    {PickerKind::Select, "select", "", ""},
    {PickerKind::Date, "date", "YYYY-MM-DD", R"(\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01]))"},
    {PickerKind::Time, "time", "HH:MM", R"(([01]\d|2[0-3]):[0-5]\d(:[0-5]\d(\.\d{1,3})?)?)"},
    {PickerKind::DateTime, "datetime-local", "YYYY-MM-DDTHH:MM",
     R"(\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])T([01]\d|2[0-3]):[0-5]\d(:[0-5]\d)?)"},
    {PickerKind::Month, "month", "YYYY-MM", R"(\d{4}-(0[1-9]|1[0-2]))"},
    {PickerKind::Week, "week", "YYYY-Www", R"(\d{4}-W(0[1-9]|[1-4]\d|5[0-3]))"},
    {PickerKind::Color, "color", "#rrggbb", R"(#[0-9a-fA-F]{6})"},
    {PickerKind::File, "file", "", ""},
}};

// A date's day is one its month has (the pattern allows 31 in every month).
bool dayExists(PickerKind kind, std::string_view value) {
    if (kind != PickerKind::Date && kind != PickerKind::DateTime) return true;
    const auto number = [&](std::size_t at, std::size_t length) {
        int n = 0;
        for (char c : value.substr(at, length)) n = n * 10 + (c - '0');
        return n;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return day <= kDays[static_cast<std::size_t>(month - 1)] + (month == 2 && leap ? 1 : 0);
}

const KindInfo& info(PickerKind kind) {
    for (const KindInfo& k : kKinds) {
        if (k.kind == kind) return k;
    }
    return kKinds[0];
}

}  // namespace

std::string_view pickerKindName(PickerKind kind) {
    return info(kind).name;
}

std::optional<PickerKind> pickerKindOf(std::string_view type) {
    for (const KindInfo& k : kKinds) {
        if (k.name == type) return k.kind;
    }
    return std::nullopt;
}

std::string_view pickerValueFormat(PickerKind kind) {
    return info(kind).format;
}

std::optional<std::string> pickerValueError(PickerKind kind, std::string_view value) {
    const KindInfo& k = info(kind);
    if (k.pattern.empty()) return "a " + std::string(k.name) + " takes no typed value";
    if (value.empty()) return std::nullopt;
    const std::regex pattern{std::string(k.pattern)};
    const bool fits = std::regex_match(value.begin(), value.end(), pattern);
    if (fits && dayExists(kind, value)) return std::nullopt;
    std::string shown(value.substr(0, 40));
    // Cut at a character's start, so what is shown stays UTF-8.
    while (shown.size() < value.size() && !shown.empty() &&
           (static_cast<unsigned char>(value[shown.size()]) & 0xC0) == 0x80) {
        shown.pop_back();
    }
    if (value.size() > shown.size()) shown += "...";
    if (fits) return "\"" + shown + "\" is not a day of that month";
    return "\"" + shown + "\" is not a " + std::string(k.name) + " like " + std::string(k.format);
}

}  // namespace hw::web
