#pragma once
// What a web page is told about the device it runs on: a phone. Pages see touch points, a
// mobile user agent of the browser's own version (without "Headless", which sites treat as
// a robot) and a mobile viewport. Pure functions and constants, any thread.

#include <string>
#include <string_view>

namespace hw::web::chromium {

// Touch points a page sees (navigator.maxTouchPoints).
inline constexpr int kTouchPoints = 5;

// The user agent of an Android phone running the browser whose own agent is `browserAgent`
// ("... HeadlessChrome/156.0.0.0 Safari/537.36" gives "... Chrome/156.0.0.0 Mobile
// Safari/537.36"); a generic version when it names none.
std::string mobileUserAgent(std::string_view browserAgent);

}  // namespace hw::web::chromium
