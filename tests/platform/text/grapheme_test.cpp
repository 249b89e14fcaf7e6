/*
 * Checks how UTF-8 text is split into grapheme clusters. Each case pairs a text with the offsets
 * that bound its clusters, and one parameterised test compares both the offsets and the cluster
 * count. The case names become test names, so they must be unique and hold letters and digits
 * only.
 */
#include "platform/text/grapheme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hw::text {
namespace {

struct ClusterCase {
    const char* name;
    std::string text;
    // Byte offsets from 0 to the text's size. Four 4-byte people and three 3-byte joiners make one
    // family, hence 25.
    std::vector<std::size_t> boundaries;
};

class Graphemes : public ::testing::TestWithParam<ClusterCase> {};

TEST_P(Graphemes, BoundariesFallBetweenWhatAUserSeesAsOneCharacter) {
    EXPECT_EQ(graphemeBoundaries(GetParam().text), GetParam().boundaries);
    // Offsets bound clusters on both sides, so there is one more of them; empty text has the
    // single offset 0 and no cluster.
    EXPECT_EQ(graphemeCount(GetParam().text), GetParam().boundaries.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Graphemes,
    ::testing::Values(ClusterCase{"Empty", "", {0}}, ClusterCase{"Ascii", "ab", {0, 1, 2}},
                      ClusterCase{"Precomposed", "caf\u00e9", {0, 1, 2, 3, 5}},
                      ClusterCase{"CombiningAccent", "cafe\u0301", {0, 1, 2, 3, 6}},
                      ClusterCase{"Flags", "\U0001F1EB\U0001F1F7\U0001F1EF\U0001F1F5", {0, 8, 16}},
                      ClusterCase{"FamilyEmoji",
                                  "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466x",
                                  {0, 25, 26}},
                      ClusterCase{"SkinTone", "\U0001F44D\U0001F3FD", {0, 8}},
                      // क्ष: ka, virama, ssa form one conjunct; नमस्ते is न, म, स्ते.
                      ClusterCase{"DevanagariConjunct", "\u0915\u094D\u0937", {0, 9}},
                      ClusterCase{
                          "DevanagariWord", "\u0928\u092E\u0938\u094D\u0924\u0947", {0, 3, 6, 18}},
                      ClusterCase{"Hangul", "\u1112\u1161\u11AB", {0, 9}},
                      ClusterCase{"CrLf", "a\r\nb", {0, 1, 3, 4}},
                      ClusterCase{"InvalidBytes", "a\xff\xfe", {0, 1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hw::text
