/*
 * Looks a key string up as a key of a US keyboard and builds a press and a release from the
 * result, or a single text insertion when there is no such key. The lookup tries named keys first,
 * then single characters by class: letters, digits, space, shifted digits and punctuation.
 */
#include "platform/web/chromium/key_input.h"

#include <array>
#include <optional>

namespace hw::web::chromium {

namespace {

struct KeyInfo {
    std::string key;
    std::string code;
    int virtualKey;
    std::string text;  // empty: a key that inserts nothing (rawKeyDown)
    // True for characters typed with Shift held. It only sets the modifier on both events; no
    // separate Shift press is sent.
    bool shift = false;
};

// The Shift bit of the DevTools `modifiers` field.
constexpr int kShiftModifier = 8;

struct Named {
    std::string_view key;
    int virtualKey;
    std::string_view text;
};
// Enter alone carries text, so it goes out as "keyDown" with a carriage return; the others become
// "rawKeyDown".
constexpr std::array<Named, 11> kNamedKeys = {{
    {"Enter", 13, "\r"},
    {"Backspace", 8, ""},
    {"Tab", 9, ""},
    {"Escape", 27, ""},
    {"Delete", 46, ""},
    {"ArrowLeft", 37, ""},
    {"ArrowUp", 38, ""},
    {"ArrowRight", 39, ""},
    {"ArrowDown", 40, ""},
    {"Home", 36, ""},
    {"End", 35, ""},
}};

// Punctuation on a US layout: unshifted character, shifted character, code, virtual key.
struct Punctuation {
    char plain;
    char shifted;
    std::string_view code;
    int virtualKey;
};
constexpr std::array<Punctuation, 11> kPunctuation = {{
    {'-', '_', "Minus", 189},
    {'=', '+', "Equal", 187},
    {'[', '{', "BracketLeft", 219},
    {']', '}', "BracketRight", 221},
    {'\\', '|', "Backslash", 220},
    {';', ':', "Semicolon", 186},
    {'\'', '"', "Quote", 222},
    {',', '<', "Comma", 188},
    {'.', '>', "Period", 190},
    {'/', '?', "Slash", 191},
    {'`', '~', "Backquote", 192},
}};
// The position in the string is the digit, so the order matters.
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";  // Shift+0 .. Shift+9

std::optional<KeyInfo> describe(std::string_view key) {
    if (key == "\r" || key == "\n") key = "Enter";
    for (const Named& n : kNamedKeys) {
        if (key == n.key)
            return KeyInfo{std::string(n.key), std::string(n.key), n.virtualKey,
                           std::string(n.text)};
    }
    // Counts bytes, so a non-ASCII letter, two or more bytes in UTF-8, leaves here and is inserted
    // as text.
    if (key.size() != 1) return std::nullopt;
    const char c = key[0];
    const std::string text(1, c);
    if (c >= 'a' && c <= 'z') {
        // Both cases of a letter share one code and virtual key, that of the capital: "a" and "A"
        // both give "KeyA" and 65, and differ in text and shift.
        return KeyInfo{text, std::string("Key") + char(c - 'a' + 'A'), c - 'a' + 'A', text};
    }
    if (c >= 'A' && c <= 'Z') return KeyInfo{text, std::string("Key") + c, c, text, true};
    if (c >= '0' && c <= '9') return KeyInfo{text, std::string("Digit") + c, c, text};
    if (c == ' ') return KeyInfo{text, "Space", 32, text};
    if (auto d = kShiftedDigits.find(c); d != std::string_view::npos) {
        // For "%" the index is 5, which gives "Digit5" and virtual key '0' + 5 = 53, the same key
        // as "5" but with shift.
        return KeyInfo{text, "Digit" + std::to_string(d), int('0' + d), text, true};
    }
    for (const Punctuation& p : kPunctuation) {
        if (c == p.plain) return KeyInfo{text, std::string(p.code), p.virtualKey, text};
        if (c == p.shifted) return KeyInfo{text, std::string(p.code), p.virtualKey, text, true};
    }
    return std::nullopt;  // control characters, non-ASCII: inserted as text
}

}  // namespace

// The commands must be sent in the order returned, the press before the release.
std::vector<InputCommand> keyCommands(std::string_view key) {
    if (key.empty()) return {};
    const std::optional<KeyInfo> info = describe(key);
    if (!info) return {{"Input.insertText", {{"text", std::string(key)}}}};
    nlohmann::json down = {{"type", info->text.empty() ? "rawKeyDown" : "keyDown"},
                           {"key", info->key},
                           {"code", info->code},
                           {"windowsVirtualKeyCode", info->virtualKey},
                           {"modifiers", info->shift ? kShiftModifier : 0}};
    // Left out for keys that insert nothing; the release never carries text.
    if (!info->text.empty()) down["text"] = info->text;
    nlohmann::json up = {{"type", "keyUp"},
                         {"key", info->key},
                         {"code", info->code},
                         {"windowsVirtualKeyCode", info->virtualKey},
                         {"modifiers", info->shift ? kShiftModifier : 0}};
    return {{"Input.dispatchKeyEvent", std::move(down)}, {"Input.dispatchKeyEvent", std::move(up)}};
}

}  // namespace hw::web::chromium
