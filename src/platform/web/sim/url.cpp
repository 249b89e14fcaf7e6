/*
 * Cleans, normalises and escapes URL text. Normalising strips the input, has uriparser parse and
 * normalise it, and writes the result back to a string, giving nullopt at the first step that
 * fails. Escaping is independent of parsing, so it also works on text that was refused as a URL.
 */
#include "platform/web/sim/url.h"

#include <uriparser/Uri.h>

#include <memory>

namespace hw::web::sim {
namespace {

// Takes an unsigned char because a byte of 0x80 or more in a signed char would be negative and
// pass as a control character.
bool isC0OrSpace(unsigned char c) {
    return c <= 0x20;
}

struct UriDeleter {
    void operator()(UriUriA* uri) const {
        uriFreeUriMembersA(uri);
        delete uri;
    }
};

}  // namespace

std::string cleanUrlInput(std::string_view url) {
    std::size_t begin = 0, end = url.size();
    while (begin < end && isC0OrSpace(static_cast<unsigned char>(url[begin]))) ++begin;
    while (end > begin && isC0OrSpace(static_cast<unsigned char>(url[end - 1]))) --end;
    std::string out;
    out.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        const char c = url[i];
        if (c != '\t' && c != '\n' && c != '\r') out.push_back(c);
    }
    return out;
}

std::optional<std::string> normalizeUrl(std::string_view input) {
    const std::string text = cleanUrlInput(input);
    if (text.empty()) return std::nullopt;
    // The parsed URI points into `text`, which is declared first and so outlives it.
    std::unique_ptr<UriUriA, UriDeleter> uri(new UriUriA{});
    const char* errorPos = nullptr;
    if (uriParseSingleUriExA(uri.get(), text.data(), text.data() + text.size(), &errorPos) !=
        URI_SUCCESS) {
        return std::nullopt;  // freeing the members of a failed parse is safe
    }
    // A relative reference such as "search?q=1" parses without error, so the scheme needs its own
    // test.
    if (uri->scheme.first == nullptr || uri->scheme.first == uri->scheme.afterLast) {
        return std::nullopt;
    }
    if (uriNormalizeSyntaxA(uri.get()) != URI_SUCCESS) return std::nullopt;
    int chars = 0;
    if (uriToStringCharsRequiredA(uri.get(), &chars) != URI_SUCCESS) return std::nullopt;
    // `chars` leaves out the terminating null that uriToStringA writes; the resize below drops it
    // again.
    std::string out(static_cast<std::size_t>(chars) + 1, '\0');
    if (uriToStringA(out.data(), uri.get(), chars + 1, nullptr) != URI_SUCCESS) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(chars));
    const bool hasHost = uri->hostText.first != nullptr;
    if (hasHost && uri->pathHead == nullptr) {
        // "https://host?q" -> "https://host/?q": the authority ends at the first of / ? #.
        const std::size_t authority = out.find("//") + 2;
        const std::size_t end = out.find_first_of("/?#", authority);
        if (end == std::string::npos) {
            out.push_back('/');
        } else if (out[end] != '/') {
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(end), '/');
        }
    }
    return out;
}

std::string escapeForDisplay(std::string_view text, std::size_t maxBytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    bool cut = false;
    for (unsigned char c : text) {
        // Three bytes are reserved even for a plain character, so an escape is not split. With
        // maxBytes 200 the loop stops at 198 to 200 bytes, and the dots bring the result to 203 at
        // most.
        if (out.size() + 3 > maxBytes) {
            cut = true;
            break;
        }
        if (c > 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    if (cut) out += "...";
    return out;
}

}  // namespace hw::web::sim
