#include "platform/web/chromium/url_policy.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace hw::web::chromium {

namespace {

// The string as the browser's URL parser reads it: leading and trailing C0 controls and
// spaces are dropped and tabs and newlines anywhere are removed, so "java\tscript:" and
// " file:" must be judged as "javascript:" and "file:".
std::string asBrowserReadsIt(std::string_view url) {
    auto isTrimmed = [](unsigned char c) { return c <= 0x20; };
    while (!url.empty() && isTrimmed(static_cast<unsigned char>(url.front()))) {
        url.remove_prefix(1);
    }
    while (!url.empty() && isTrimmed(static_cast<unsigned char>(url.back()))) {
        url.remove_suffix(1);
    }
    std::string out;
    out.reserve(url.size());
    for (char c : url) {
        if (c != '\t' && c != '\n' && c != '\r') out += c;
    }
    return out;
}

// The scheme: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) before the first ':', lower case.
std::optional<std::string> schemeOf(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        const bool ok =
            std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok) return std::nullopt;
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

constexpr std::array<std::string_view, 3> kAllowedSchemes = {"http", "https", "data"};

}  // namespace

std::optional<std::string> refuseUrl(std::string_view raw) {
    const std::string url = asBrowserReadsIt(raw);
    const std::optional<std::string> scheme = schemeOf(url);
    if (!scheme) return "it has no scheme";
    if (*scheme == "about") {
        std::string rest = url.substr(6);
        std::transform(rest.begin(), rest.end(), rest.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (rest == "blank") return std::nullopt;
        return "only about:blank is allowed among about: pages";
    }
    if (std::find(kAllowedSchemes.begin(), kAllowedSchemes.end(), *scheme) ==
        kAllowedSchemes.end()) {
        return "the scheme '" + *scheme + "' is not allowed";
    }
    return std::nullopt;
}

}  // namespace hw::web::chromium
