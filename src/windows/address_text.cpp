/*
 * Decides whether typed text parses as an absolute address, and turns other text into an encoded
 * search value. The two functions are independent and keep no state.
 */
#include "windows/address_text.h"

#include "platform/engine/utf8.h"
#include "platform/web/percent_encoding.h"

#include <uriparser/Uri.h>

namespace hw::windows {

bool isWellFormedAbsoluteUri(std::string_view text) {
    if (text.empty()) return false;
    UriUriA uri;
    const char* errorPos = nullptr;
    const int result =
        uriParseSingleUriExA(&uri, text.data(), text.data() + text.size(), &errorPos);
    if (result != URI_SUCCESS) return false;
    // "example.org" parses as a relative reference, so success alone isn't enough; the scheme is
    // read before the members are freed.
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

}  // namespace

std::string searchTerm(std::string_view text) {
    std::u32string codePoints;
    codePoints.reserve(text.size());
    // Trimming works on code points, not bytes: "à" is C3 A0 in UTF-8, and a byte-wise test for
    // U+00A0 would cut it in half. Text of white space alone gives an empty result.
    for (std::size_t i = 0; i < text.size();) codePoints += utf8::decode(text, i);

    std::size_t first = 0;
    std::size_t last = codePoints.size();
    while (first < last && isWhiteSpace(codePoints[first])) ++first;
    while (last > first && isWhiteSpace(codePoints[last - 1])) --last;

    // Re-encoded, so invalid input reaches the query as U+FFFD.
    std::string trimmed;
    trimmed.reserve(text.size());
    for (std::size_t k = first; k < last; ++k) utf8::append(trimmed, codePoints[k]);
    return web::percentEncode(trimmed);
}

}  // namespace hw::windows
