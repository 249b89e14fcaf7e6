#pragma once
// UTF-8 helpers for text editing and layout: code points, not bytes, are the unit a user
// sees. Invalid sequences decode as U+FFFD, one per bad byte.

#include <string>
#include <string_view>

namespace hw::utf8 {

// Decodes the code point at byte `pos` and advances `pos` past it.
char32_t decode(std::string_view s, std::size_t& pos);
void append(std::string& out, char32_t cp);
std::size_t codePointCount(std::string_view s);
// Byte offset of code point `index` (clamped to the end).
std::size_t byteOffset(std::string_view s, std::size_t index);
// The text with every invalid sequence replaced by U+FFFD.
std::string sanitize(std::string_view s);

}  // namespace hw::utf8
