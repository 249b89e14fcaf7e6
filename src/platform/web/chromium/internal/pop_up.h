#pragma once
// Pop-ups (window.open, a link with a target): a headless browser would open one as a tab
// over its opener and hide it, so the browser host closes the pop-up's own target and the
// opener's page opens the pop-up's address in its place, once that address is one a web view
// opens (url_policy.h). Pure function, any thread.

#include <optional>
#include <string>

namespace hw {
class Log;
}

namespace hw::web::chromium {

// The address to open in the opener's place, or nullopt when there is none to open (an empty
// pop-up the page means to fill itself, a refused address); `log` says which.
std::optional<std::string> popUpInPlace(const std::string& url, Log& log);

}  // namespace hw::web::chromium
