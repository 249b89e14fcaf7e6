#pragma once
// What the on-screen keyboard shows for the field being edited (web::KeyboardContext): the
// layout that suits it and its text split at the caret, for the keyboard's readout line.
//
//   keyboardTextOf(urlField, web::KeyboardMode::Address)  // the address being typed
//   keyboardTextOf(*view.focusedField())                  // a page's focused field
//
// Pure functions of their arguments; main thread (they read UI components).

#include "platform/web/keyboard_context.h"
#include "platform/web/page_field.h"

namespace hw::ui {
class InputField;
}

namespace hw::windows {

// A focused UI field: its text split at its caret; the whole text selected while it is
// (a field that selects all on focus).
web::KeyboardContext keyboardTextOf(const ui::InputField& field, web::KeyboardMode mode);

// A page's focused field: the layout its type and inputmode ask for, and its text.
web::KeyboardContext keyboardTextOf(const web::PageField& field);

}  // namespace hw::windows
