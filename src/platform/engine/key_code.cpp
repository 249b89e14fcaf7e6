/*
 * Converts key codes to and from text, and to the character a key types. Names that follow no
 * numeric pattern sit in a table, while letters, digits, keypad digits, F keys and mouse buttons
 * are computed from their code ranges. Both directions try the table before the ranges. Codes with
 * neither kind of name are written as plain decimal, which the parser reads back for values from 0
 * to 1000.
 */
#include "platform/engine/key_code.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace hw {

namespace {

struct Named {
    std::string_view name;
    KeyCode code;
};

constexpr Named kNamed[] = {
    {"None", KeyCode::None},
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"Clear", KeyCode::Clear},
    {"Return", KeyCode::Return},
    {"Pause", KeyCode::Pause},
    {"Escape", KeyCode::Escape},
    {"Space", KeyCode::Space},
    {"Exclaim", KeyCode::Exclaim},
    {"DoubleQuote", KeyCode::DoubleQuote},
    {"Hash", KeyCode::Hash},
    {"Dollar", KeyCode::Dollar},
    {"Ampersand", KeyCode::Ampersand},
    {"Quote", KeyCode::Quote},
    {"LeftParen", KeyCode::LeftParen},
    {"RightParen", KeyCode::RightParen},
    {"Asterisk", KeyCode::Asterisk},
    {"Plus", KeyCode::Plus},
    {"Comma", KeyCode::Comma},
    {"Minus", KeyCode::Minus},
    {"Period", KeyCode::Period},
    {"Slash", KeyCode::Slash},
    {"Colon", KeyCode::Colon},
    {"Semicolon", KeyCode::Semicolon},
    {"Less", KeyCode::Less},
    {"Equals", KeyCode::Equals},
    {"Greater", KeyCode::Greater},
    {"Question", KeyCode::Question},
    {"At", KeyCode::At},
    {"LeftBracket", KeyCode::LeftBracket},
    {"Backslash", KeyCode::Backslash},
    {"RightBracket", KeyCode::RightBracket},
    {"Caret", KeyCode::Caret},
    {"Underscore", KeyCode::Underscore},
    {"BackQuote", KeyCode::BackQuote},
    {"Delete", KeyCode::Delete},
    {"KeypadPeriod", KeyCode::KeypadPeriod},
    {"KeypadDivide", KeyCode::KeypadDivide},
    {"KeypadMultiply", KeyCode::KeypadMultiply},
    {"KeypadMinus", KeyCode::KeypadMinus},
    {"KeypadPlus", KeyCode::KeypadPlus},
    {"KeypadEnter", KeyCode::KeypadEnter},
    {"KeypadEquals", KeyCode::KeypadEquals},
    {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow},
    {"RightArrow", KeyCode::RightArrow},
    {"LeftArrow", KeyCode::LeftArrow},
    {"Insert", KeyCode::Insert},
    {"Home", KeyCode::Home},
    {"End", KeyCode::End},
    {"PageUp", KeyCode::PageUp},
    {"PageDown", KeyCode::PageDown},
    {"Numlock", KeyCode::Numlock},
    {"CapsLock", KeyCode::CapsLock},
    {"ScrollLock", KeyCode::ScrollLock},
    {"RightShift", KeyCode::RightShift},
    {"LeftShift", KeyCode::LeftShift},
    {"RightControl", KeyCode::RightControl},
    {"LeftControl", KeyCode::LeftControl},
    {"RightAlt", KeyCode::RightAlt},
    {"LeftAlt", KeyCode::LeftAlt},
    {"RightCommand", KeyCode::RightCommand},
    {"LeftCommand", KeyCode::LeftCommand},
};

// Letters and digits use their ASCII values as codes, and the other ranges are offsets: 282 gives
// "F1", 293 gives "F12" and 256 gives "Keypad0". An empty result means no range covers v, and both
// callers treat it as a miss.
std::string rangeName(int v) {
    if (v >= 'a' && v <= 'z') return std::string(1, char(std::toupper(v)));
    if (v >= '0' && v <= '9') return "Alpha" + std::string(1, char(v));
    if (v >= 256 && v <= 265) return "Keypad" + std::to_string(v - 256);
    if (v >= 282 && v <= 293) return "F" + std::to_string(v - 281);
    if (v >= 323 && v <= 329) return "Mouse" + std::to_string(v - 323);
    return {};
}

}  // namespace

std::optional<KeyCode> keyCodeFromName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    int number = 0;
    auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The whole string must be a number, so "12x" goes on to the name lookups. A number too large
    // for int also fails here and ends as nullopt. Since this runs first, "7" means code 7, while
    // the digit key (code 55) is "Alpha7".
    if (ec == std::errc() && ptr == name.data() + name.size()) {
        if (number < 0 || number > 1000) return std::nullopt;
        return static_cast<KeyCode>(number);
    }
    for (const auto& n : kNamed) {
        if (n.name == name) return n.code;
    }
    // Makes single letters case-insensitive: "a" and "A" both give 97. The range search below
    // would find only "A". The unsigned char casts matter because a negative char is undefined
    // behaviour for the cctype functions.
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        return static_cast<KeyCode>(std::tolower(static_cast<unsigned char>(name[0])));
    }
    // Inverts rangeName by trying each code, so the ranges are written down once. 329 is the last
    // code rangeName covers; a higher range needs a higher bound here.
    for (int v = 0; v <= 329; ++v) {
        const std::string r = rangeName(v);
        if (!r.empty() && r == name) return static_cast<KeyCode>(v);
    }
    return std::nullopt;
}

std::string keyCodeName(KeyCode code) {
    for (const auto& n : kNamed) {
        if (n.code == code) return std::string(n.name);
    }
    std::string r = rangeName(static_cast<int>(code));
    return r.empty() ? std::to_string(static_cast<int>(code)) : r;
}

char keyCodeChar(KeyCode code, bool shift) {
    const int v = static_cast<int>(code);
    // Shift affects letters only, and 32 is the ASCII gap between cases: 97 becomes 65. This test
    // must precede the printable range, which also contains the letters. A return of 0 means the
    // key types no character.
    if (v >= 'a' && v <= 'z') return shift ? char(v - 32) : char(v);
    if (v >= 32 && v < 127) return char(v);
    if (v >= 256 && v <= 265) return char('0' + v - 256);
    return 0;
}

}  // namespace hw
