#pragma once
// The bidirectional algorithm (FriBidi) for one line: the paragraph's direction and the runs
// of one embedding level in the order they are shown, left to right. A text with Arabic or
// Hebrew in a Latin line (or the other way round) shows each part in its own direction.
// Any thread.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace hw::text {

struct BidiRun {
    // Code point indices [begin, end) in logical order.
    std::size_t begin = 0, end = 0;
    int level = 0;
    bool rightToLeft() const { return level % 2 == 1; }
};

struct BidiLine {
    // Given, or taken from the first strong character (left to right when there is none).
    bool rightToLeft = false;
    // Left to right as shown.
    std::vector<BidiRun> visualRuns;
};

// The paragraph's direction is `rightToLeft` when given (a line of a wrapped paragraph keeps
// the paragraph's), else that of the first strong character.
BidiLine resolveBidi(std::u32string_view text, std::optional<bool> rightToLeft = std::nullopt);

// The direction of the first strong character of UTF-8 text (true: right to left); nullopt
// when it has none (digits, spaces, punctuation).
std::optional<bool> strongDirection(std::string_view utf8);

}  // namespace hw::text
