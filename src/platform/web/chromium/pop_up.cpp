/*
 * Decides whether a pop-up's address is opened in place, returning it unchanged, or dropped,
 * returning nullopt; either way the outcome is logged.
 */
#include "platform/web/chromium/internal/pop_up.h"

#include "platform/engine/log.h"
#include "platform/web/chromium/url_policy.h"
#include "platform/web/log_text.h"

namespace hw::web::chromium {

std::optional<std::string> popUpInPlace(const std::string& url, Log& log) {
    if (url.empty() || url == "about:blank") {
        // refuseUrl() allows about:blank, so this case has to be caught before it.
        log.info("Web view closed an empty pop-up");
        return std::nullopt;
    }
    if (auto why = refuseUrl(url)) {
        log.warning("Web view refused to open a pop-up at " + forLog(url) + ": " + *why);
        return std::nullopt;
    }
    log.info("Web view opens a pop-up in place: " + forLog(url));
    return url;
}

}  // namespace hw::web::chromium
