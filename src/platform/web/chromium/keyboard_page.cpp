/*
 * Turns a KeyboardContext into one guarded script call, with its texts carried as JSON strings.
 */
#include "platform/web/chromium/internal/keyboard_page.h"

#include <nlohmann/json.hpp>

namespace hw::web::chromium {

std::string showContextExpression(const KeyboardContext& context) {
    const nlohmann::json json = {{"mode", keyboardModeName(context.mode)},
                                 {"readout", context.readout},
                                 {"before", context.before},
                                 {"selected", context.selected},
                                 {"after", context.after}};
    // The typeof test makes the expression yield false instead of throwing while the page has not
    // defined the function.
    return "(typeof window.hoverwebShow === 'function') && window.hoverwebShow(" +
           json.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) + ")";
}

}  // namespace hw::web::chromium
