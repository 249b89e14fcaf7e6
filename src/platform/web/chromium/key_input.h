#pragma once
// Key strings as DevTools input commands.
//
// A key string is one printable character ("a", "A", "1", "?", " ") or a named key
// ("Enter", "Backspace", "Tab", "Escape", "Delete", "ArrowLeft", "ArrowRight", "ArrowUp",
// "ArrowDown", "Home", "End"; a lone "\r" or "\n" counts as "Enter"). Printable ASCII and
// named keys become a key press and release with the key, code and virtual key code a US
// keyboard would send, so pages see real keydown/keypress/input/keyup events; any other
// text (non-ASCII letters, emoji, several characters at once) is inserted as text. Pure
// functions, any thread.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace hw::web::chromium {

struct InputCommand {
    std::string method;
    nlohmann::json params;
};

// The commands that type `key` into the focused element; empty for an empty string.
std::vector<InputCommand> keyCommands(std::string_view key);

}  // namespace hw::web::chromium
