#pragma once
// The page a web view shows in place of an address it does not open (javascript:, file:,
// chrome:, an unknown scheme): a small HTML document, as a data: URL, that names the
// address and says why it was not opened. The address and the reason are HTML-escaped, so
// the refused text can never become markup or script. Pure function, any thread.

#include <string>
#include <string_view>

namespace hw::web::chromium {

std::string refusedPageUrl(std::string_view address, std::string_view why);

}  // namespace hw::web::chromium
