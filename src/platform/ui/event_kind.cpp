/*
 * Maps event kinds to their scene names and back through one table indexed by the enum's value.
 */
#include "platform/ui/event_kind.h"

#include <array>

namespace hw::ui {
namespace {
// The order must match EventKind, since both lookups take the position as the value: Drag is 7 and
// sits at index 7.
constexpr std::array<std::string_view, kEventKindCount> kNames = {
    "PointerEnter", "PointerExit",    "PointerDown",
    "PointerUp",    "PointerClick",   "InitializePotentialDrag",
    "BeginDrag",    "Drag",           "EndDrag",
    "Drop",         "Scroll",         "Select",
    "Deselect",     "UpdateSelected",
};
}  // namespace

std::string_view toString(EventKind kind) {
    return kNames[static_cast<int>(kind)];
}

std::optional<EventKind> eventKindFromName(std::string_view name) {
    for (int i = 0; i < kEventKindCount; ++i) {
        // The match is exact, including case.
        if (kNames[i] == name) return static_cast<EventKind>(i);
    }
    return std::nullopt;
}

bool isPointerKind(EventKind kind) {
    return kind != EventKind::Select && kind != EventKind::Deselect &&
           kind != EventKind::UpdateSelected;
}

}  // namespace hw::ui
