#include "platform/text/grapheme.h"

#include "platform/text/internal/break_iteration.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace hw::text {
namespace {

// The code point that ends just before byte `pos` (U+FFFD for an invalid sequence).
UChar32 codePointBefore(std::string_view s, std::size_t& pos) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    int32_t i = static_cast<int32_t>(pos);
    UChar32 c;
    U8_PREV(bytes, 0, i, c);
    pos = static_cast<std::size_t>(i);
    return c < 0 ? 0xFFFD : c;
}

UChar32 codePointAt(std::string_view s, std::size_t pos) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    int32_t i = static_cast<int32_t>(pos);
    UChar32 c;
    U8_NEXT(bytes, i, static_cast<int32_t>(s.size()), c);
    return c < 0 ? 0xFFFD : c;
}

// The scripts whose virama joins consonants into one conjunct cluster (Indic_Conjunct_Break).
bool isConjunctScript(UChar32 c) {
    const UScriptCode script = uscript_getScript(c, nullptr);
    return script == USCRIPT_DEVANAGARI || script == USCRIPT_BENGALI ||
           script == USCRIPT_GUJARATI || script == USCRIPT_ORIYA || script == USCRIPT_TELUGU ||
           script == USCRIPT_MALAYALAM;
}

bool isConjunctConsonant(UChar32 c) {
    return isConjunctScript(c) &&
           u_getIntPropertyValue(c, UCHAR_INDIC_SYLLABIC_CATEGORY) == U_INSC_CONSONANT;
}

bool isConjunctLinker(UChar32 c) {
    return isConjunctScript(c) &&
           u_getIntPropertyValue(c, UCHAR_INDIC_SYLLABIC_CATEGORY) == U_INSC_VIRAMA;
}

bool isConjunctExtend(UChar32 c) {
    return c == 0x200D || u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND);
}

// Whether the boundary at `pos` sits inside a conjunct: a consonant, then marks with at least
// one virama, then the consonant at `pos` (the rule that joins क्ष into one cluster).
bool joinsConjunct(std::string_view s, std::size_t pos) {
    if (pos == 0 || pos >= s.size() || !isConjunctConsonant(codePointAt(s, pos))) return false;
    bool linked = false;
    while (pos > 0) {
        const UChar32 c = codePointBefore(s, pos);
        if (isConjunctLinker(c)) {
            linked = true;
        } else if (isConjunctConsonant(c)) {
            return linked;
        } else if (!isConjunctExtend(c)) {
            return false;
        }
    }
    return false;
}

}  // namespace

std::vector<std::size_t> graphemeBoundaries(std::string_view s) {
    std::vector<std::size_t> out{0};
    for (const std::size_t pos : icuBoundaries(BreakKind::Character, s)) {
        if (!joinsConjunct(s, pos)) out.push_back(pos);
    }
    if (out.back() != s.size()) out.push_back(s.size());
    return out;
}

std::size_t graphemeBefore(std::string_view s, std::size_t at) {
    const std::vector<std::size_t> bounds = graphemeBoundaries(s);
    const auto it = std::lower_bound(bounds.begin(), bounds.end(), at);
    return it == bounds.begin() ? 0 : *std::prev(it);
}

std::size_t graphemeAfter(std::string_view s, std::size_t at) {
    const std::vector<std::size_t> bounds = graphemeBoundaries(s);
    const auto it = std::upper_bound(bounds.begin(), bounds.end(), at);
    return it == bounds.end() ? s.size() : *it;
}

std::size_t graphemeCount(std::string_view s) {
    return graphemeBoundaries(s).size() - 1;
}

}  // namespace hw::text
