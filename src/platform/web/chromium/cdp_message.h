#pragma once
// Parses one DevTools protocol message. Frames (Page.screencastFrame events, screenshot
// replies) carry their image as one large base64 string under params.data or result.data;
// that string is copied out of the text as it stands instead of going through the JSON
// lexer character by character, which costs several times more than the copy and
// runs for every frame of every page. Any message the fast path does not recognise is
// parsed as a whole, so the result is always what a plain parse gives.
//
// Pure function, any thread.

#include <nlohmann/json.hpp>

#include <string_view>

namespace hw::web::chromium {

// A discarded value (is_discarded()) when `text` is not JSON.
nlohmann::json parseCdpMessage(std::string_view text);

}  // namespace hw::web::chromium
