#pragma once
// Key strings: how a key travels from a keyboard to a page.
//
// A key string is either one printable character, standing for itself ("a", "A", "7", " ",
// "é", "€": one UTF-8 encoded code point that is not a control character), or the name of a
// key that types no character: "Enter", "Backspace", "Tab", "Escape", "Delete", "ArrowLeft",
// "ArrowRight", "ArrowUp", "ArrowDown", "Home", "End". The on-screen keyboard and the hardware
// keyboard listener report these strings, and every web view backend takes them.

#include "platform/engine/key_code.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

inline constexpr std::array<std::string_view, 11> kNamedKeys = {
    "Enter",      "Backspace", "Tab",       "Escape", "Delete", "ArrowLeft",
    "ArrowRight", "ArrowUp",   "ArrowDown", "Home",   "End"};

bool isNamedKey(std::string_view key);
// A named key, or exactly one printable UTF-8 character.
bool isKeyString(std::string_view key);
// The named key a key code stands for ("Enter" for Return and Keypad Enter, "ArrowLeft" for
// the left arrow, ...), or "" for keys that type characters or nothing.
std::string_view namedKeyFor(KeyCode code);
// Typed text as key strings, one per printable character; control characters and invalid
// UTF-8 are skipped (named keys arrive as key events, not as text).
std::vector<std::string> keyStringsOfText(std::string_view utf8);

}  // namespace hw
