#pragma once
// The kinds of events the pointer-event system sends, and their names as scene files write
// them in event-trigger entries ("PointerClick", "BeginDrag", ...).

#include <optional>
#include <string_view>

namespace hw::ui {

enum class EventKind {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Drop,
    Scroll,
    Select,
    Deselect,
    UpdateSelected,
};

inline constexpr int kEventKindCount = 14;

// "PointerEnter", "InitializePotentialDrag", ...
std::string_view toString(EventKind kind);
// The kind of a scene name; nullopt when unknown.
std::optional<EventKind> eventKindFromName(std::string_view name);
// Whether events of the kind carry a PointerEventData (all but select, deselect and
// update-selected).
bool isPointerKind(EventKind kind);

}  // namespace hw::ui
