// The keyboard's layout for a page field: the field's inputmode wins over its type, as in a
// phone's browser, and whatever a page writes that is no known value gets the letters.
#include "platform/web/keyboard_context.h"

#include <gtest/gtest.h>

namespace hw::web {
namespace {

struct ModeCase {
    const char* name;
    const char* type;
    const char* inputMode;
    KeyboardMode mode;
};

class KeyboardModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(KeyboardModeTest, FollowsTheField) {
    const ModeCase& c = GetParam();
    EXPECT_EQ(keyboardModeFor(c.type, c.inputMode), c.mode);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, KeyboardModeTest,
    ::testing::Values(ModeCase{"PlainText", "text", "", KeyboardMode::Text},
                      ModeCase{"Email", "email", "", KeyboardMode::Email},
                      ModeCase{"Number", "number", "", KeyboardMode::Number},
                      ModeCase{"Telephone", "tel", "", KeyboardMode::Phone},
                      ModeCase{"Search", "search", "", KeyboardMode::Search},
                      ModeCase{"Address", "url", "", KeyboardMode::Address},
                      ModeCase{"TextAreaDecimal", "textarea", "decimal", KeyboardMode::Number},
                      ModeCase{"NumericOnText", "text", "numeric", KeyboardMode::Number},
                      ModeCase{"InputModeWinsOverType", "number", "tel", KeyboardMode::Phone},
                      ModeCase{"SearchInputMode", "text", "search", KeyboardMode::Search},
                      ModeCase{"NoneStillTypes", "email", "none", KeyboardMode::Text},
                      ModeCase{"UnknownInputModeFallsToType", "email", "bogus",
                               KeyboardMode::Email},
                      ModeCase{"PasswordIsLetters", "password", "", KeyboardMode::Text}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hw::web
