// Text that users and files type: key strings, addresses handed to the browser, and the
// search text made from the address field.
#include "fuzz_target.h"

#include "apps/hoverweb/scenario.h"
#include "platform/engine/key_string.h"
#include "platform/engine/utf8.h"
#include "platform/web/chromium/url_policy.h"
#include "windows/address_text.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace hw::fuzz {
namespace {

// Scenario "keys" text splits into key strings or is refused with a reason; typed text
// becomes key strings that every backend takes.
void keys(std::string_view input) {
    try {
        for (const std::string& key : app::parseKeys(input)) HW_FUZZ_CHECK(!key.empty());
    } catch (const std::invalid_argument& e) {
        HW_FUZZ_CHECK(std::string_view(e.what()).size() > 0);
    }
    for (const std::string& key : keyStringsOfText(input)) {
        HW_FUZZ_CHECK(isKeyString(key));
    }
}

// An address the policy lets through names an allowed scheme once the browser's own
// clean-up (outer spaces and controls, inner tabs and newlines) is done.
void url(std::string_view input) {
    const bool allowed = !web::chromium::refuseUrl(input).has_value();
    windows::isWellFormedAbsoluteUri(input);
    if (!allowed) return;
    std::string lower;
    for (char c : input) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\t' || c == '\n' || c == '\r' || (lower.empty() && u <= 0x20)) continue;
        lower += static_cast<char>(std::tolower(u));
    }
    HW_FUZZ_CHECK(lower.starts_with("http:") || lower.starts_with("https:") ||
                  lower.starts_with("data:") || lower.starts_with("about:blank"));
}

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Search text is a query value: only unreserved characters and percent escapes, which decode
// to valid UTF-8.
void search(std::string_view input) {
    const std::string term = windows::searchTerm(input);
    std::string decoded;
    for (std::size_t i = 0; i < term.size(); ++i) {
        const char c = term[i];
        if (c == '%') {
            HW_FUZZ_CHECK(i + 2 < term.size() && isHex(term[i + 1]) && isHex(term[i + 2]));
            decoded += static_cast<char>(std::stoi(term.substr(i + 1, 2), nullptr, 16));
            i += 2;
            continue;
        }
        HW_FUZZ_CHECK(std::isalnum(static_cast<unsigned char>(c)) ||
                      std::string_view("-._~!$'()*,:@/?").find(c) != std::string_view::npos);
        decoded += c;
    }
    HW_FUZZ_CHECK(utf8::sanitize(decoded) == decoded);
}

const RegisterTarget kKeys("keys", keys);
const RegisterTarget kUrl("url", url);
const RegisterTarget kSearch("search", search);

}  // namespace
}  // namespace hw::fuzz
