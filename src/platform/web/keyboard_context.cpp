/*
 * Turns the HTML attributes of a text field into the keyboard layout that suits it, and a layout
 * into the name the keyboard page knows it by. Both directions are stateless lookups that compare
 * exact, lower-case strings, so a field whose attributes match nothing ends in the plain text
 * layout instead of an error.
 */
#include "platform/web/keyboard_context.h"

#include <array>
#include <utility>

namespace hw::web {

std::string_view keyboardModeName(KeyboardMode mode) {
    switch (mode) {
        case KeyboardMode::Text:
            return "text";
        case KeyboardMode::Address:
            return "address";
        case KeyboardMode::Email:
            return "email";
        case KeyboardMode::Number:
            return "number";
        case KeyboardMode::Phone:
            return "phone";
        case KeyboardMode::Search:
            return "search";
    }
    return "text";
}

KeyboardMode keyboardModeFor(std::string_view type, std::string_view inputMode) {
    // HTML's inputmode values; "none" asks for no keyboard, which a headset cannot honour
    // (the keys are the only way in), so it gets the plain letters.
    static constexpr std::array<std::pair<std::string_view, KeyboardMode>, 7> kInputModes{{
        {"text", KeyboardMode::Text},
        {"none", KeyboardMode::Text},
        {"url", KeyboardMode::Address},
        {"email", KeyboardMode::Email},
        {"numeric", KeyboardMode::Number},
        {"decimal", KeyboardMode::Number},
        {"tel", KeyboardMode::Phone},
    }};
    if (inputMode == "search") return KeyboardMode::Search;
    // An empty or unknown `inputMode` matches nothing here and leaves the choice to `type`:
    // ("tel", "") gives Phone, while ("tel", "none") gives Text because "none" is in the table.
    for (const auto& [name, mode] : kInputModes) {
        if (inputMode == name) return mode;
    }
    if (type == "url") return KeyboardMode::Address;
    if (type == "email") return KeyboardMode::Email;
    if (type == "number") return KeyboardMode::Number;
    if (type == "tel") return KeyboardMode::Phone;
    if (type == "search") return KeyboardMode::Search;
    return KeyboardMode::Text;
}

}  // namespace hw::web
