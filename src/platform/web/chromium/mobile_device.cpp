/*
 * Builds a fixed Android user agent around the Chrome version found in the browser's own agent.
 */
#include "platform/web/chromium/internal/mobile_device.h"

#include <cctype>

namespace hw::web::chromium {

std::string mobileUserAgent(std::string_view browserAgent) {
    // The version after "Chrome/" (also inside "HeadlessChrome/"): digits and dots only.
    std::string version;
    if (const std::size_t at = browserAgent.find("Chrome/"); at != std::string_view::npos) {
        for (std::size_t i = at + 7; i < browserAgent.size(); ++i) {
            const char c = browserAgent[i];
            if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') break;
            version += c;
        }
    }
    // Also covers the empty agent the page target passes when Browser.getVersion fails.
    if (version.empty()) version = "120.0.0.0";
    return "Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/" +
           version + " Mobile Safari/537.36";
}

}  // namespace hw::web::chromium
