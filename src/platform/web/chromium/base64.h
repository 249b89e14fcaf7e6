#pragma once
// Standard base64 (RFC 4648, '=' padding): screencast frames arrive in it, and the keyboard
// page is handed to the browser as a base64 data URL. Pure functions, any thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hw::web::chromium {

std::string encodeBase64(std::string_view bytes);
// False on a character outside the alphabet (`out` is then incomplete).
bool decodeBase64(std::string_view text, std::vector<std::uint8_t>& out);

}  // namespace hw::web::chromium
