#pragma once
// The script every web page runs (Page.addScriptToEvaluateOnNewDocument) so that the window
// knows which text field of the page has the focus: its type and inputmode (the keyboard's
// layout), its text around the caret (the keyboard's readout) and where it is drawn (so that
// the keys never cover it).
//
// The page target asks with takeExpression() after input it sent and as frames arrive (a page
// that changes a field repaints); the expression returns the field's state when it differs
// from the last one taken, and null otherwise, so an unchanged page costs one short answer.
// The text sent is at most kFieldTextLimit UTF-16 units on each side of the caret, and a
// password's is masked: its characters never leave the page.
//
// The state is kept in a closure behind one non-enumerable, read-only property of the window;
// a page can call it, which only tells it about its own field. Pure functions; any thread.

#include "platform/web/chromium/cdp_connection.h"
#include "platform/web/page_field.h"

#include <optional>
#include <string>

namespace hw::web::chromium {

constexpr int kFieldTextLimit = 1000;

// The script's source.
const std::string& fieldScript();
// An expression that returns the focused field's state if it changed since the last call
// ({"focused": false} once no text field has the focus), or null.
const std::string& takeFieldExpression();

// What the expression returned, checked: nullopt when it did not fit the form (a page's
// forgery, nothing changed); otherwise the focused field, or no field (an empty optional).
std::optional<std::optional<PageField>> parseField(const Json& value);

}  // namespace hw::web::chromium
