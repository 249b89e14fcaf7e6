#pragma once
// Text placed into generated HTML (error pages, the bundled site's pages): the five characters
// that HTML gives meaning to become character references, everything else stays as it is.
// Pure function, any thread.

#include <string>
#include <string_view>

namespace hw::web {

std::string escapeHtml(std::string_view text);

}  // namespace hw::web
