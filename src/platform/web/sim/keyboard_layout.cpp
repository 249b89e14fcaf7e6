/*
 * Holds the fixed key table of the simulated keyboard and works out key rectangles from it. The
 * table is built once, on first use. Hit testing and painting both take their rectangles from
 * rectOf, so the two agree on where a key sits.
 */
#include "platform/web/sim/keyboard_layout.h"

#include <numeric>

namespace hw::web::sim {
namespace {

// Pairs the strings byte by byte, so both must be ASCII and `shifted` at least as long as `plain`.
std::vector<KeyCap> characters(std::string_view plain, std::string_view shifted) {
    std::vector<KeyCap> row;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        row.push_back({std::string(1, plain[i]), std::string(1, shifted[i]), 1});
    }
    return row;
}

}  // namespace

const KeyboardLayout& KeyboardLayout::standard() {
    static const KeyboardLayout layout = [] {
        KeyboardLayout l;
        l.rows_.push_back(characters("1234567890", "!@#$%^&*()"));
        l.rows_.push_back(characters("qwertyuiop", "QWERTYUIOP"));
        l.rows_.push_back(characters("asdfghjkl", "ASDFGHJKL"));
        l.rows_.back().push_back({"Backspace", "Backspace", 1.5f});
        l.rows_.push_back({{"", "", 1.5f}});
        for (KeyCap& key : characters("zxcvbnm./", "ZXCVBNM>?")) l.rows_.back().push_back(key);
        l.rows_.push_back({{"ArrowLeft", "ArrowLeft", 1},
                           {":", ":", 1},
                           {" ", " ", 4},
                           {"-", "_", 1},
                           {"ArrowRight", "ArrowRight", 1},
                           {"Enter", "Enter", 2}});
        return l;
    }();
    return layout;
}

// Widths are divided by the row's own total, so a row fills the page whatever its units add up to.
// Backspace follows nine keys of width 1: x = 9 / 10.5 = 0.857, width = 1.5 / 10.5 = 0.143.
SimRect KeyboardLayout::rectOf(std::size_t row, std::size_t column) const {
    const auto& keys = rows_[row];
    const float total = std::accumulate(keys.begin(), keys.end(), 0.0f,
                                        [](float sum, const KeyCap& k) { return sum + k.width; });
    float before = 0;
    for (std::size_t i = 0; i < column; ++i) before += keys[i].width;
    const float rowHeight = 1.0f / static_cast<float>(rows_.size());
    return SimRect{before / total, static_cast<float>(row) * rowHeight, keys[column].width / total,
                   rowHeight};
}

const KeyCap* KeyboardLayout::keyAt(Vec2 point) const {
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        for (std::size_t c = 0; c < rows_[r].size(); ++c) {
            if (rectOf(r, c).contains(point)) return &rows_[r][c];
        }
    }
    return nullptr;
}

}  // namespace hw::web::sim
