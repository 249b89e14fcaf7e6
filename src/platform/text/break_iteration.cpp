/*
 * Finds grapheme or line break positions in UTF-8 text with ICU. Each thread builds its own pair
 * of iterators on first use and points one of them at the new text on each call, which spares
 * creating an iterator per string. The results are byte offsets into the string, ending with its
 * length.
 */
#include "platform/text/internal/break_iteration.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace hw::text {
namespace {

const char* kindName(BreakKind kind) {
    return kind == BreakKind::Character ? "grapheme segmentation" : "line breaking";
}

std::unique_ptr<icu::BreakIterator> makeIterator(BreakKind kind) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        kind == BreakKind::Character
            ? icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status)
            : icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !made) {
        throw std::runtime_error(std::string(kindName(kind)) +
                                 " unavailable: " + u_errorName(status));
    }
    return made;
}

// An iterator carries its text and position, so threads cannot share one. The first call on a
// thread builds both kinds, whichever is asked for.
icu::BreakIterator& iterator(BreakKind kind) {
    thread_local std::unique_ptr<icu::BreakIterator> characters =
        makeIterator(BreakKind::Character);
    thread_local std::unique_ptr<icu::BreakIterator> lines = makeIterator(BreakKind::Line);
    return kind == BreakKind::Character ? *characters : *lines;
}

}  // namespace

std::vector<std::size_t> icuBoundaries(BreakKind kind, std::string_view s) {
    std::vector<std::size_t> out;
    if (s.empty()) return out;
    UErrorCode status = U_ZERO_ERROR;
    UText* text = utext_openUTF8(nullptr, s.data(), static_cast<int64_t>(s.size()), &status);
    icu::BreakIterator& it = iterator(kind);
    it.setText(text, status);
    if (U_FAILURE(status)) {
        utext_close(text);
        throw std::runtime_error(std::string(kindName(kind)) + " failed: " + u_errorName(status));
    }
    // setText leaves the iterator at the start, so next() begins with the first boundary after 0:
    // "ab" gives 1 and 2 for characters.
    for (int32_t b = it.next(); b != icu::BreakIterator::DONE; b = it.next()) {
        out.push_back(static_cast<std::size_t>(b));
    }
    utext_close(text);
    if (out.empty() || out.back() != s.size()) out.push_back(s.size());
    return out;
}

}  // namespace hw::text
