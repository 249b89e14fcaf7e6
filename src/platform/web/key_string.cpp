/*
 * Decides what counts as a key string: a name from kNamedKeys or exactly one non-control UTF-8
 * character. Both isKeyString() and keyStringsOfText() rest on decodeUtf8(), the first to check
 * that one character fills the whole string, the second to cut typed text into characters. Control
 * characters are left out of typed text, while keys such as Enter and Tab get their strings from
 * namedKeyFor().
 */
#include "platform/web/key_string.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace hw::web {
namespace {

// Length of the UTF-8 sequence starting at text[i] and its code point, or nullopt when the
// bytes there are not a valid, shortest-form sequence.
std::optional<std::pair<std::size_t, char32_t>> decodeUtf8(std::string_view text,
                                                           std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    std::size_t length;
    char32_t cp;
    if (lead < 0x80) return std::pair<std::size_t, char32_t>{1, lead};
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is invalid; this check also keeps the loop below
    // inside the view.
    if (i + length > text.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: E2 82 AC starts with cp 0x2, which becomes 0x82
        // and then 0x20AC.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length, the smallest code point that needs that many bytes: C0 80 decodes to 0,
    // below 0x80, so it is rejected as overlong.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    return std::pair<std::size_t, char32_t>{length, cp};
}

bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

}  // namespace

bool isNamedKey(std::string_view key) {
    return std::find(kNamedKeys.begin(), kNamedKeys.end(), key) != kNamedKeys.end();
}

bool isKeyString(std::string_view key) {
    // decodeUtf8() reads its first byte unchecked, so an empty key must be turned away before it.
    if (key.empty()) return false;
    if (isNamedKey(key)) return true;
    const auto decoded = decodeUtf8(key, 0);
    return decoded && decoded->first == key.size() && !isControl(decoded->second);
}

std::string_view namedKeyFor(KeyCode code) {
    switch (code) {
        case KeyCode::Return:
        case KeyCode::KeypadEnter: return "Enter";
        case KeyCode::Backspace: return "Backspace";
        case KeyCode::Tab: return "Tab";
        case KeyCode::Escape: return "Escape";
        case KeyCode::Delete: return "Delete";
        case KeyCode::LeftArrow: return "ArrowLeft";
        case KeyCode::RightArrow: return "ArrowRight";
        case KeyCode::UpArrow: return "ArrowUp";
        case KeyCode::DownArrow: return "ArrowDown";
        case KeyCode::Home: return "Home";
        case KeyCode::End: return "End";
        default: return {};
    }
}

std::vector<std::string> keyStringsOfText(std::string_view utf8) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto decoded = decodeUtf8(utf8, i);
        if (!decoded) {
            // Moves on by a single byte, so valid characters after a malformed one are still
            // found.
            ++i;
            continue;
        }
        if (!isControl(decoded->second)) keys.emplace_back(utf8.substr(i, decoded->first));
        i += decoded->first;
    }
    return keys;
}

}  // namespace hw::web
