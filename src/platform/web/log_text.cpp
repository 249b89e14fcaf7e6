/*
 * Cuts first, then blanks control bytes; the ellipsis is extra, so results can reach maxBytes + 3.
 */
#include "platform/web/log_text.h"

namespace hw::web {

std::string forLog(std::string_view text, std::size_t maxBytes) {
    std::string out(text.substr(0, maxBytes));
    if (text.size() > maxBytes) out += "...";
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    return out;
}

}  // namespace hw::web
