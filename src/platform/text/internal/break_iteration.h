#pragma once
// The boundaries an ICU break iterator finds in UTF-8 text, for the text module's segmenters
// (grapheme clusters, line breaks). Each thread keeps its own iterator of each kind.

#include <cstddef>
#include <string_view>
#include <vector>

namespace hw::text {

enum class BreakKind { Character, Line };

// Byte offsets of every boundary after the start, in ascending order, s.size() included
// (nothing for an empty text). Throws std::runtime_error when ICU cannot segment.
std::vector<std::size_t> icuBoundaries(BreakKind kind, std::string_view s);

}  // namespace hw::text
