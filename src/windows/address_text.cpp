/*
 * Sorts typed text into addresses and search terms: one function asks uriparser whether the text
 * parses as a URI with a scheme, the other turns text into a percent-encoded query value. Neither
 * calls the other or keeps state between calls. The encoder decodes to code points, trims both
 * ends, then encodes what is left.
 */
#include "windows/address_text.h"

#include "platform/engine/utf8.h"

#include <uriparser/Uri.h>

#include <cstdint>

namespace hw::windows {

bool isWellFormedAbsoluteUri(std::string_view text) {
    if (text.empty()) return false;
    UriUriA uri;
    const char* errorPos = nullptr;
    const int result =
        uriParseSingleUriExA(&uri, text.data(), text.data() + text.size(), &errorPos);
    // A failed parse has already released its members inside uriparser, so only a successful one
    // needs the free call below.
    if (result != URI_SUCCESS) return false;
    const bool absolute = uri.scheme.first != nullptr;
    uriFreeUriMembersA(&uri);
    return absolute;
}

namespace {

// Unicode White_Space.
bool isWhiteSpace(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

// RFC 3986's unreserved characters, the only ones a query value carries as they are.
bool isUnreserved(char32_t cp) {
    return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9') ||
           cp == '-' || cp == '.' || cp == '_' || cp == '~';
}

}  // namespace

std::string searchTerm(std::string_view text) {
    std::u32string codePoints;
    codePoints.reserve(text.size());
    // decode moves i past the bytes it read, so the loop has no step of its own.
    for (std::size_t i = 0; i < text.size();) codePoints += utf8::decode(text, i);

    std::size_t first = 0;
    std::size_t last = codePoints.size();
    while (first < last && isWhiteSpace(codePoints[first])) ++first;
    while (last > first && isWhiteSpace(codePoints[last - 1])) --last;

    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve((last - first) * 3);
    std::string utf8;
    for (std::size_t k = first; k < last; ++k) {
        const char32_t cp = codePoints[k];
        if (isUnreserved(cp)) {
            out += static_cast<char>(cp);
            continue;
        }
        utf8.clear();
        utf8::append(utf8, cp);
        for (const char c : utf8) {
            // Unsigned, because a negative char would index outside kHex; U+00E9 is the bytes C3
            // A9 and becomes "%C3%A9".
            const auto b = static_cast<std::uint8_t>(c);
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    return out;
}

}  // namespace hw::windows
