/*
 * Turns UTF-8 bytes into code points and back. Counting, offsets and cleaning all walk the text
 * through decode, so they agree on where a character starts, and a bad byte counts as one
 * character in each of them. The functions share no state; the position moves only through the
 * reference given to decode.
 */
#include "platform/engine/utf8.h"

namespace hw::utf8 {

// Needs pos < s.size(), since the lead byte is read unchecked. E2 82 AC gives 2, then 2 * 64 + 2 =
// 130, then 130 * 64 + 44 = 8364, which is U+20AC.
char32_t decode(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    int extra;
    char32_t cp;
    char32_t min;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        ++pos;
        return 0xFFFD;
    }
    if (pos + extra >= s.size()) {  // truncated
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            // Only the lead is skipped, so the byte that broke the sequence is decoded again and
            // not lost.
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms (C0 80 would give 0, below its min of 0x80), surrogates and values
    // past U+10FFFF.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += extra + 1;
    return cp;
}

void append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t codePointCount(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < s.size(); ++n) decode(s, pos);
    return n;
}

std::size_t byteOffset(std::string_view s, std::size_t index) {
    std::size_t pos = 0;
    // For "aé", index 1 gives 1, and index 2 or more gives 3.
    for (std::size_t i = 0; i < index && pos < s.size(); ++i) decode(s, pos);
    return pos;
}

std::string sanitize(std::string_view s) {
    std::string out;
    // Only a first guess: a bad byte grows to the three bytes of U+FFFD.
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) append(out, decode(s, pos));
    return out;
}

}  // namespace hw::utf8
