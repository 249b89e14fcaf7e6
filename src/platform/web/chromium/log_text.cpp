/*
 * Makes text fit one log line: at most 160 bytes plus "...", with control characters, line breaks
 * included, turned into spaces.
 */
#include "platform/web/chromium/log_text.h"

namespace hw::web::chromium {

std::string forLog(std::string_view text) {
    constexpr std::size_t kMax = 160;
    std::string out(text.substr(0, kMax));
    if (text.size() > kMax) out += "...";
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    return out;
}

}  // namespace hw::web::chromium
