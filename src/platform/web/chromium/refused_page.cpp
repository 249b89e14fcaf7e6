#include "platform/web/chromium/internal/refused_page.h"

#include "platform/web/html_text.h"
#include "platform/web/percent_encoding.h"

namespace hw::web::chromium {

namespace {

// Addresses longer than this are shown cut, with an ellipsis.
constexpr std::size_t kShownAddressBytes = 300;

// Escaped for HTML, with control characters shown as spaces (an address may carry them).
std::string escapeShown(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    return escapeHtml(shown);
}

}  // namespace

std::string refusedPageUrl(std::string_view address, std::string_view why) {
    std::string shown(address.substr(0, kShownAddressBytes));
    if (address.size() > kShownAddressBytes) shown += "...";
    const std::string html =
        "<!doctype html><html><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width\">"
        "<title>Address not opened</title></head>"
        "<body style=\"font:18px/1.5 sans-serif;margin:2em;color:#202124;background:#fff\">"
        "<h1 style=\"font-size:1.4em\">This address was not opened</h1>"
        "<p style=\"word-break:break-all;color:#5f6368\">" +
        escapeShown(shown) +
        "</p><p>Only web pages (http and https addresses) open here: " + escapeShown(why) +
        ".</p></body></html>";
    return "data:text/html;charset=utf-8," + percentEncode(html);
}

}  // namespace hw::web::chromium
