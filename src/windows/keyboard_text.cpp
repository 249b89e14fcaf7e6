/*
 * Builds the keyboard's view of the edited text, from a UI field by cutting its text at the caret,
 * or from a page field that comes already split.
 */
#include "windows/keyboard_text.h"

#include "platform/engine/utf8.h"
#include "platform/ui/input_field.h"

#include <algorithm>

namespace hw::windows {

web::KeyboardContext keyboardTextOf(const ui::InputField& field, web::KeyboardMode mode) {
    web::KeyboardContext context{.mode = mode, .readout = true};
    const std::string& text = field.text();
    if (field.isAllSelected()) {
        context.selected = text;
        return context;
    }
    // The caret counts characters but substr() counts bytes: in "éa" caret 1 is byte 2, giving "é"
    // and "a". A negative caret is taken as 0.
    const std::size_t caret =
        utf8::byteOffset(text, static_cast<std::size_t>(std::max(field.caretPosition(), 0)));
    context.before = text.substr(0, caret);
    context.after = text.substr(caret);
    return context;
}

web::KeyboardContext keyboardTextOf(const web::PageField& field) {
    return {.mode = web::keyboardModeFor(field.type, field.inputMode),
            .readout = true,
            .before = field.before,
            .selected = field.selected,
            .after = field.after};
}

}  // namespace hw::windows
