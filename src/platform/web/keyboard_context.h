#pragma once
// KeyboardContext: what the on-screen keyboard shows around its keys for the text being
// edited: the layout that suits the field (an address, an email address, a number, ...) and a
// readout line of the field's text with its caret, so the user never has to look away from the
// keys (the field may be hidden or far off).
//
// The text is given split at the caret: `before` it, the `selected` text (empty without a
// selection; the caret then sits between `before` and `after`) and `after` it. A password
// field's text arrives masked from the page; nothing here unmasks it.
//
//   keyboardModeFor("email", "")      -> KeyboardMode::Email
//   keyboardModeFor("text", "numeric") -> KeyboardMode::Number  (inputmode wins over type)
//
// Value types and pure functions; any thread.

#include <string>
#include <string_view>

namespace hw::web {

enum class KeyboardMode {
    Text,     // letters with "," and "."
    Address,  // letters with "/", ":", "." and ".com" (a long press offers other endings)
    Email,    // letters with "@" and "."
    Number,   // a number pad with "-", "." and ","
    Phone,    // a telephone pad with "+", "*" and "#"
    Search,   // letters with a search key in place of Enter
};

// "text", "address", "email", "number", "phone", "search": the names the keyboard page uses.
std::string_view keyboardModeName(KeyboardMode mode);

// The layout for a page field of HTML `type` and `inputmode` (either may be ""): an
// `inputmode` the page gives wins, as in a phone's browser; otherwise the type decides.
KeyboardMode keyboardModeFor(std::string_view type, std::string_view inputMode);

struct KeyboardContext {
    KeyboardMode mode = KeyboardMode::Text;
    bool readout = false;  // a field is being edited: show its text
    std::string before;
    std::string selected;
    std::string after;
    bool operator==(const KeyboardContext&) const = default;
};

}  // namespace hw::web
