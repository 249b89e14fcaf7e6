#pragma once
// Grapheme clusters: the units a user sees as one character ("é" written as e and a combining
// accent, a flag, a family emoji, a Devanagari conjunct). Editing moves the caret over them,
// deletes them and counts them; layout places carets between them.
//
// Segmentation follows the extended grapheme cluster rules (ICU's break iterator, with the
// Indic conjunct rule added where the ICU release predates it). Text is UTF-8; invalid bytes
// count as one cluster each. Any thread may call these (each thread keeps its own iterator).

#include <cstddef>
#include <string_view>
#include <vector>

namespace hw::text {

// Byte offsets of every cluster boundary in ascending order, 0 and s.size() included (just {0}
// for an empty text).
std::vector<std::size_t> graphemeBoundaries(std::string_view s);

std::size_t graphemeCount(std::string_view s);

// The editing rule of every text field: the cluster boundary before byte `at` (0 at the start)
// and the one after it (the end at the end). The caret steps to them, Backspace removes back to
// the one before, Delete up to the one after, so an edit never splits what a user sees as one
// character ("e" and its accent, a flag, a conjunct).
std::size_t graphemeBefore(std::string_view s, std::size_t at);
std::size_t graphemeAfter(std::string_view s, std::size_t at);

}  // namespace hw::text
