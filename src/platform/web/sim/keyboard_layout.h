#pragma once
// KeyboardLayout: the keys of the simulated on-screen keyboard page and where they sit.
//
// Rows of keys spread over the page's width, each row one fifth of its height; a key's width
// is in units relative to the other keys of its row. A key carries its key string
// (key_string.h) and the one it types while Shift is on; the Shift key itself carries "".

#include "platform/web/sim/site_map.h"

#include <string>
#include <vector>

namespace hw::web::sim {

struct KeyCap {
    std::string key;      // "" for Shift
    std::string shifted;  // what it types with Shift on
    float width = 1;
};

class KeyboardLayout {
public:
    // Digits, a QWERTY letter block, Backspace, Shift, "." "/" ":" "-", Space, the arrows
    // left and right, and Enter.
    static const KeyboardLayout& standard();

    const std::vector<std::vector<KeyCap>>& rows() const { return rows_; }
    // The key under a point of the page (fractions of width and height), or nullptr.
    const KeyCap* keyAt(Vec2 point) const;
    // The rectangle of a key (fractions of the page).
    SimRect rectOf(std::size_t row, std::size_t column) const;

private:
    std::vector<std::vector<KeyCap>> rows_;
};

}  // namespace hw::web::sim
