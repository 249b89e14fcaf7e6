// The simulated web's page fields edit as the UI's fields do: by grapheme cluster.
#include "platform/web/sim/sim_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hw::web::sim {
namespace {

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
struct FieldCase {
    const char* name;
    std::string typed;
    std::vector<std::string> keys;
    std::string expected;
};

class SimFieldEditing : public ::testing::TestWithParam<FieldCase> {};

// Typed text and key names go through the same key() call, text first, so the keys act with the
// caret behind it.
TEST_P(SimFieldEditing, KeysEditWholeClusters) {
    SimPageContent page;
    page.fields.push_back({"q", {0.1f, 0.1f, 0.8f, 0.1f}, "", true});
    SimDocument doc = SimDocument::open("https://search.example/", &page);
    doc.key(GetParam().typed);
    for (const std::string& k : GetParam().keys) doc.key(k);
    EXPECT_EQ(doc.fieldTexts[0], GetParam().expected);
}

const std::string kFlag = "\U0001F1EB\U0001F1F7";

// In the arrow case the caret moves before "y", then before the flag, and Delete takes both code
// points. Stepping by code point would stop inside the flag and leave half of it.
INSTANTIATE_TEST_SUITE_P(
    Graphemes, SimFieldEditing,
    ::testing::Values(
        FieldCase{"BackspaceTakesTheAccentWithItsLetter", "cafe\u0301", {"Backspace"}, "caf"},
        FieldCase{"BackspaceTakesAWholeFlag", "x" + kFlag, {"Backspace"}, "x"},
        FieldCase{"ArrowsStepOverAFlag", kFlag + "y", {"ArrowLeft", "ArrowLeft", "Delete"}, "y"},
        FieldCase{"TypedTextNeverLandsInsideACluster",
                  "e\u0301",
                  {"ArrowLeft", "ArrowRight", "x"},
                  "e\u0301x"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hw::web::sim
