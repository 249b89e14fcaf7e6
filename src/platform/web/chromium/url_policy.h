#pragma once
// Which addresses a web view may be told to open.
//
// The DevTools protocol opens whatever it is given: a `javascript:` address runs script in
// the current page, `file:` reads local files and `chrome:` opens the browser's internal
// pages. Addresses that come from the application (typed by the user, or a page's pop-up
// target) are therefore checked before they are handed to the browser: http, https and
// data addresses and about:blank are allowed, everything else is refused. Pages navigating
// themselves are governed by the browser's own rules and are not affected. Pure functions,
// any thread.

#include <optional>
#include <string>
#include <string_view>

namespace hw::web::chromium {

// nullopt when `url` may be opened, otherwise why not (for the log).
std::optional<std::string> refuseUrl(std::string_view url);

}  // namespace hw::web::chromium
