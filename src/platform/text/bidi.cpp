/*
 * Splits one line of code points into runs of equal embedding level in display order, and finds
 * the base direction of UTF-8 text. FriBidi gives each code point a level; neighbours of equal
 * level are merged into runs, and whole runs are then reordered while the indices inside them stay
 * logical. The direction scan is separate and uses ICU's character classes. Nothing is kept
 * between calls.
 */
#include "platform/text/bidi.h"

#include <fribidi.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace hw::text {

BidiLine resolveBidi(std::u32string_view text, std::optional<bool> rightToLeft) {
    BidiLine line;
    line.rightToLeft = rightToLeft.value_or(false);
    if (text.empty()) return line;
    const auto length = static_cast<FriBidiStrIndex>(text.size());
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size());
    fribidi_get_bidi_types(chars, length, types.data());
    fribidi_get_bracket_types(chars, length, types.data(), brackets.data());
    // With no direction given, FRIBIDI_PAR_ON lets FriBidi look for the first strong character and
    // write what it finds back into direction, which is read again below.
    FriBidiParType direction = !rightToLeft   ? FRIBIDI_PAR_ON
                               : *rightToLeft ? FRIBIDI_PAR_RTL
                                              : FRIBIDI_PAR_LTR;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                            levels.data()) == 0) {
        // Out of memory inside FriBidi: show the text as one run.
        line.visualRuns.push_back({0, text.size(), line.rightToLeft ? 1 : 0});
        return line;
    }
    line.rightToLeft = FRIBIDI_IS_RTL(direction);
    std::vector<BidiRun> runs;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (runs.empty() || runs.back().level != levels[i]) {
            runs.push_back({i, i + 1, levels[i]});
        } else {
            runs.back().end = i + 1;
        }
    }
    // Reverses every sequence of runs at or above each level, from the highest level down to
    // the lowest odd one.
    const int highest = std::max_element(runs.begin(), runs.end(), [](auto& a, auto& b) {
                            return a.level < b.level;
                        })->level;
    // Starting one above the highest level makes a line with only even levels skip the reversal
    // and keep its logical order.
    int lowestOdd = highest + 1;
    for (const BidiRun& r : runs) {
        if (r.level % 2 == 1) lowestOdd = std::min(lowestOdd, r.level);
    }
    // Runs A, B, C at levels 0, 1, 2 stay put at level 2, where C stands alone; level 1 then swaps
    // B and C, giving A, C, B.
    for (int level = highest; level >= lowestOdd; --level) {
        for (auto it = runs.begin(); it != runs.end();) {
            if (it->level < level) {
                ++it;
                continue;
            }
            auto end = std::find_if(it, runs.end(), [&](auto& r) { return r.level < level; });
            std::reverse(it, end);
            it = end;
        }
    }
    line.visualRuns = std::move(runs);
    return line;
}

std::optional<bool> strongDirection(std::string_view utf8) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT has already moved i past the ill-formed bytes and reports them as a negative
        // value.
        if (c < 0) continue;
        switch (u_charDirection(c)) {
            case U_LEFT_TO_RIGHT:
                return false;
            case U_RIGHT_TO_LEFT:
            case U_RIGHT_TO_LEFT_ARABIC:
                return true;
            default:
                break;
        }
    }
    return std::nullopt;
}

}  // namespace hw::text
