#pragma once
// What the keyboard page (assets/keyboard/keyboard.html) is told about the text being edited:
// the expression the page target evaluates in it to show a KeyboardContext (its layout and the
// readout line). The page defines window.hoverwebShow; before it has, the expression does
// nothing.
//
// Pure function; any thread.

#include "platform/web/keyboard_context.h"

#include <string>

namespace hw::web::chromium {

// A script expression calling hoverwebShow with the context as a JSON object (mode named as
// keyboardModeName does). Invalid UTF-8 becomes U+FFFD and every character beyond ASCII is
// escaped, so no text typed can end the call early or run as script.
std::string showContextExpression(const KeyboardContext& context);

}  // namespace hw::web::chromium
