#pragma once
// Where a key of the simulated keyboard page lies, for tests that press it.

#include "platform/engine/math.h"
#include "platform/web/sim/keyboard_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace hw::web::testing {

// The centre (page fractions) of the first key of the standard layout that types `key`.
inline Vec2 simKeyCentre(const std::string& key) {
    const auto& layout = sim::KeyboardLayout::standard();
    for (std::size_t r = 0; r < layout.rows().size(); ++r) {
        for (std::size_t c = 0; c < layout.rows()[r].size(); ++c) {
            if (layout.rows()[r][c].key == key) {
                const sim::SimRect rect = layout.rectOf(r, c);
                return {rect.x + rect.width / 2, rect.y + rect.height / 2};
            }
        }
    }
    ADD_FAILURE() << "no key " << key;
    return {};
}

}  // namespace hw::web::testing
