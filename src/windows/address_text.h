#pragma once
// What the address field's text means: a well-formed absolute address to load as typed, or
// text to search for.
//
//   isWellFormedAbsoluteUri("https://example.org/a?b=c")  -> true
//   isWellFormedAbsoluteUri("example.org")                -> false (no scheme)
//   isWellFormedAbsoluteUri("https://a b")                -> false (space not escaped)
//   searchTerm("  C# & C++ ")                             -> "C%23%20%26%20C%2B%2B"
//   searchTerm("what is css?")                            -> "what%20is%20css%3F"
//
// Pure functions of their argument; any thread.

#include <string>
#include <string_view>

namespace hw::windows {

// True when `text`, exactly as given, is an absolute URI by RFC 3986: a scheme, then only
// characters allowed where they stand, with every other character percent-encoded.
// Parsed by uriparser.
bool isWellFormedAbsoluteUri(std::string_view text);

// `text` as the value of a search query: invalid UTF-8 becomes U+FFFD, white space is trimmed
// from both ends, and every character outside RFC 3986's unreserved set (ASCII letters and
// digits, "-", ".", "_", "~") is percent-encoded as UTF-8, a space as "%20", so no character
// typed can change the meaning of the query or the path it ends.
std::string searchTerm(std::string_view text);

}  // namespace hw::windows
