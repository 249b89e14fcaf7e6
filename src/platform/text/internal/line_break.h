#pragma once
// Line break opportunities (the Unicode line breaking algorithm, ICU's line break iterator):
// where a wrapping text may start a new line. Spaces stay with the word before them, so a
// line broken at an opportunity ends in the spaces that a layout then drops. Breaks fall
// between words of scripts that use spaces, between most ideographs and kana (not before
// closing punctuation or small kana), inside Thai and Lao at word boundaries from ICU's
// dictionary, and after hyphens. Text is UTF-8. Any thread may call this.

#include <cstddef>
#include <string_view>
#include <vector>

namespace hw::text {

// Byte offsets where a line may break, ascending, s.size() included (nothing for an empty
// text). A mandatory break (a newline) is an opportunity as well.
std::vector<std::size_t> lineBreakOpportunities(std::string_view s);

}  // namespace hw::text
