#include "platform/text/grapheme.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>
#include <stdexcept>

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

icu::BreakIterator& iterator() {
    thread_local std::unique_ptr<icu::BreakIterator> it = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !made) {
            throw std::runtime_error(std::string("grapheme segmentation unavailable: ") +
                                     u_errorName(status));
        }
        return made;
    }();
    return *it;
}

}  // namespace

std::vector<std::size_t> graphemeBoundaries(std::string_view s) {
    std::vector<std::size_t> out{0};
    if (s.empty()) return out;
    UErrorCode status = U_ZERO_ERROR;
    UText* text = utext_openUTF8(nullptr, s.data(), static_cast<int64_t>(s.size()), &status);
    icu::BreakIterator& it = iterator();
    it.setText(text, status);
    if (U_FAILURE(status)) {
        utext_close(text);
        throw std::runtime_error(std::string("grapheme segmentation failed: ") +
                                 u_errorName(status));
    }
    for (int32_t b = it.next(); b != icu::BreakIterator::DONE; b = it.next()) {
        const auto pos = static_cast<std::size_t>(b);
        if (!joinsConjunct(s, pos)) out.push_back(pos);
    }
    utext_close(text);
    if (out.back() != s.size()) out.push_back(s.size());
    return out;
}

std::size_t graphemeCount(std::string_view s) {
    return graphemeBoundaries(s).size() - 1;
}

}  // namespace hw::text
