#pragma once
// The script every web page runs (Page.addScriptToEvaluateOnNewDocument) so that the window
// can show the page controls whose pop-ups a headless browser never paints (page_picker.h).
//
// A press on a <select>, or a click on an <input> of type date, time, datetime-local, month,
// week, color or file, is taken from the browser (preventDefault: no pop-up opens, no file
// chooser) and kept as the page's pending picker. After each click it sends, the page target
// takes it with takeExpression() and hands it on as a PagePicker (parsePicker). The user's
// answer goes back with answerExpression(): it sets the control as a user's choice does,
// firing `input` and `change` when the value changed, and returns "ok", "gone" (the control
// left the page) or "invalid" (the field refused the value).
//
// The script's state is a closure behind one non-enumerable property of the window; a page can
// reach it, but only to open pickers of its own controls. Pure functions; any thread.

#include "platform/web/chromium/cdp_connection.h"
#include "platform/web/page_picker.h"

#include <optional>
#include <string>

namespace hw::web::chromium {

// The script's source.
const std::string& pickerScript();
// An expression that returns the pending picker as an object and forgets it (or null).
const std::string& takeExpression();
// An expression that answers picker `id` of the page.
std::string answerExpression(long long id, const PickerAnswer& answer);

// A picker the script reported, with its id, checked and cut to the limits of page_picker.h;
// nullopt for anything else (also a page's forgery that does not fit the form).
struct ReportedPicker {
    long long id = 0;
    PagePicker picker;
};
std::optional<ReportedPicker> parsePicker(const Json& value);

}  // namespace hw::web::chromium
