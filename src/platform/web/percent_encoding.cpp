/*
 * Copies text byte by byte, keeping the unreserved characters and whatever the caller adds, and
 * expanding every other byte to three characters.
 */
#include "platform/web/percent_encoding.h"

namespace hw::web {

std::string percentEncode(std::string_view text, std::string_view alsoKept) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Unsigned, so bytes above 127 still give table indices from 0 to 15: 0xC3 becomes %C3
        // through entries 12 and 3.
        const auto b = static_cast<unsigned char>(c);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                                (b >= '0' && b <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved || alsoKept.find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

}  // namespace hw::web
