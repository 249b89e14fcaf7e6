#pragma once
// URL handling of the simulated web: the normal form pages are matched and reported by.
//
// normalizeUrl() does what a browser's address parser does with a string before it
// navigates: it drops tabs and line breaks anywhere and control characters and spaces at
// both ends, parses the rest (RFC 3986, with uriparser), lower-cases scheme and host, removes
// dot segments and gives an empty path of a host-based URL the path "/". Only absolute URLs
// (with a scheme) pass.

#include <optional>
#include <string>
#include <string_view>

namespace hw::web::sim {

// What a browser drops from typed text before parsing it: tabs and line breaks anywhere,
// control characters and spaces at both ends.
std::string cleanUrlInput(std::string_view url);

// The normal form of an absolute URL, or nullopt when `url` is not one.
std::optional<std::string> normalizeUrl(std::string_view url);

// `text` with every byte outside printable ASCII (controls, space, DEL, non-ASCII) written as
// %XX, so it can be shown or logged safely; a longer result is cut near `maxBytes` and
// ends in "...".
std::string escapeForDisplay(std::string_view text, std::size_t maxBytes = 2048);

}  // namespace hw::web::sim
