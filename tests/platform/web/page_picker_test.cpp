// What a date, time or colour field takes when its value is typed in the window: the form the
// page's field takes, with days that exist.
#include "platform/web/page_picker.h"

#include <gtest/gtest.h>

#include <string>

namespace hw::web {
namespace {

// Runs a table of typed values through pickerValueError, which returns nothing for a value the
// kind of field accepts and a message for one it refuses. Each row becomes a test of its own that
// checks the verdict and, except for file fields, that a refusal quotes the value. A separate test
// covers how a long value is shortened inside the message.
struct ValueCase {
    // Ends the generated test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    PickerKind kind;
    std::string value;
    bool good;
};

class PickerValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(PickerValueTest, TakesTheFieldsFormAndDaysThatExist) {
    const ValueCase& c = GetParam();
    const std::optional<std::string> error = pickerValueError(c.kind, c.value);
    EXPECT_EQ(!error.has_value(), c.good) << error.value_or("");
    // A refusal names the value typed (a file field takes none at all).
    if (error && c.kind != PickerKind::File) {
        // Looks for the first ten characters only, because a long value is shortened in the
        // message: 2027-06-31T14:30 is searched for as 2027-06-31.
        EXPECT_NE(error->find(c.value.substr(0, 10)), std::string::npos) << *error;
    }
}

// 2028 divides by 4 and has a 29 February; 2100 divides by 100 but not by 400, so it has none.
INSTANTIATE_TEST_SUITE_P(
    Table, PickerValueTest,
    ::testing::Values(ValueCase{"Date", PickerKind::Date, "2027-01-31", true},
                      ValueCase{"EmptyClears", PickerKind::Date, "", true},
                      ValueCase{"LeapDay", PickerKind::Date, "2028-02-29", true},
                      ValueCase{"NoLeapDay", PickerKind::Date, "2027-02-29", false},
                      ValueCase{"CenturyWithoutLeapDay", PickerKind::Date, "2100-02-29", false},
                      ValueCase{"ThirtyFirstOfApril", PickerKind::Date, "2027-04-31", false},
                      ValueCase{"MonthThirteen", PickerKind::Date, "2027-13-01", false},
                      ValueCase{"DayFirst", PickerKind::Date, "31.01.2027", false},
                      ValueCase{"Time", PickerKind::Time, "23:59", true},
                      ValueCase{"TimeWithSeconds", PickerKind::Time, "07:05:09.5", true},
                      ValueCase{"HourTwentyFour", PickerKind::Time, "24:00", false},
                      ValueCase{"DateTime", PickerKind::DateTime, "2027-01-31T14:30", true},
                      ValueCase{"DateTimeOnAMissingDay", PickerKind::DateTime, "2027-06-31T14:30",
                                false},
                      ValueCase{"Week", PickerKind::Week, "2027-W53", true},
                      ValueCase{"WeekZero", PickerKind::Week, "2027-W00", false},
                      ValueCase{"Month", PickerKind::Month, "2027-12", true},
                      ValueCase{"Colour", PickerKind::Color, "#3366fF", true},
                      ValueCase{"ColourName", PickerKind::Color, "red", false},
                      ValueCase{"ShortColour", PickerKind::Color, "#36f", false},
                      ValueCase{"FileTakesNoText", PickerKind::File, "/etc/passwd", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PickerValue, ALongRefusedValueIsCutWhereACharacterStarts) {
    // The accented letter's two bytes sit at offsets 39 and 40, so a cut after 40 bytes would
    // split it and leave invalid UTF-8 in the message.
    const std::string value = std::string(39, 'x') + "\xC3\xA9" + std::string(20, 'y');
    const std::optional<std::string> error = pickerValueError(PickerKind::Date, value);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(std::string(39, 'x') + "...\""), std::string::npos) << *error;
}

}  // namespace
}  // namespace hw::web
