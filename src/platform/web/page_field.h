#pragma once
// PageField: the text field of a page that has the focus, as the page reports it
// (PageSink::fieldChanged), so that the window can give the on-screen keyboard the layout the
// field asks for, show its text on the keyboard and keep the field clear of the keys.
//
// Value type only; any thread.

#include "platform/engine/math.h"

#include <string>

namespace hw::web {

struct PageField {
    std::string type;       // the input's `type` ("text", "email", "search", ...; "textarea")
    std::string inputMode;  // its `inputmode` attribute, "" when it has none
    // Its value split at the caret (a password's masked); see KeyboardContext.
    std::string before;
    std::string selected;
    std::string after;
    // Where the field is drawn, in page pixels (the page's top-left corner is 0, 0).
    Vec2 position{0};
    Vec2 size{0};
    bool operator==(const PageField&) const = default;
};

}  // namespace hw::web
