#pragma once
// Percent-encoding of text for URLs: query values, data: URL contents, file paths of a site.
// Pure function, any thread.

#include <string>
#include <string_view>

namespace hw::web {

// `text` with every byte but the unreserved characters (A-Z a-z 0-9 - . _ ~) and those in
// `alsoKept` written as %XX (upper-case hex), UTF-8 byte by byte.
std::string percentEncode(std::string_view text, std::string_view alsoKept = {});

}  // namespace hw::web
