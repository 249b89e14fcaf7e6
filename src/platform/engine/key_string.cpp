/*
 * Validates key strings, maps key codes to named keys and splits typed text into single-character
 * keys. Validation and splitting share the same decoding and control-character tests, so each
 * string the splitter emits also passes isKeyString.
 */
#include "platform/engine/key_string.h"

#include "platform/engine/utf8.h"

#include <algorithm>

namespace hw {
namespace {

// Decodes the code point at `pos` and advances past it; false for bytes that are not
// well-formed UTF-8 (decoded as U+FFFD one byte at a time).
bool decodeValid(std::string_view text, std::size_t& pos, char32_t& cp) {
    const std::size_t start = pos;
    cp = utf8::decode(text, pos);
    // U+FFFD can be a decoding failure or a real character in the text. The real one takes 3 bytes
    // in UTF-8 and a failure advances by 1, so the distance moved tells them apart.
    return cp != 0xFFFD || pos - start == 3;
}

bool isControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

}  // namespace

bool isNamedKey(std::string_view key) {
    return std::find(kNamedKeys.begin(), kNamedKeys.end(), key) != kNamedKeys.end();
}

bool isKeyString(std::string_view key) {
    if (key.empty()) return false;
    if (isNamedKey(key)) return true;
    std::size_t pos = 0;
    char32_t cp = 0;
    // Requiring pos to reach the end rejects "ab", and also a letter followed by a separate
    // combining mark, which is two code points.
    return decodeValid(key, pos, cp) && pos == key.size() && !isControl(cp);
}

std::string_view namedKeyFor(KeyCode code) {
    switch (code) {
        case KeyCode::Return:
        case KeyCode::KeypadEnter:
            return "Enter";
        case KeyCode::Backspace:
            return "Backspace";
        case KeyCode::Tab:
            return "Tab";
        case KeyCode::Escape:
            return "Escape";
        case KeyCode::Delete:
            return "Delete";
        case KeyCode::LeftArrow:
            return "ArrowLeft";
        case KeyCode::RightArrow:
            return "ArrowRight";
        case KeyCode::UpArrow:
            return "ArrowUp";
        case KeyCode::DownArrow:
            return "ArrowDown";
        case KeyCode::Home:
            return "Home";
        case KeyCode::End:
            return "End";
        default:
            return {};
    }
}

std::vector<std::string> keyStringsOfText(std::string_view utf8) {
    std::vector<std::string> keys;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        char32_t cp = 0;
        // pos advances even when the character is rejected, which keeps the loop moving: "a\nb"
        // yields "a" and "b".
        if (decodeValid(utf8, pos, cp) && !isControl(cp)) {
            keys.emplace_back(utf8.substr(start, pos - start));
        }
    }
    return keys;
}

}  // namespace hw
