#pragma once
// Text that pages control (URLs, dialog messages, file names) as part of a log line: control
// characters become spaces, so a page cannot forge lines of its own, and long text (data:
// URLs) is cut. Pure function, any thread.

#include <string>
#include <string_view>

namespace hw::web {

std::string forLog(std::string_view text, std::size_t maxBytes = 160);

}  // namespace hw::web
