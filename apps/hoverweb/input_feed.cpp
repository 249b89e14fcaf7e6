/*
 * Spreads typed keys and a timed drag over successive feed() calls and queues them as input
 * events. type() and drag() only prepare the work; each feed() then sends at most one drag move
 * and one entry of keys_, oldest first.
 */
#include "apps/hoverweb/input_feed.h"

#include "platform/engine/key_string.h"

#include <algorithm>

namespace hw::app {
namespace {

// The key code that types a named key string ("Enter" -> Return).
std::optional<KeyCode> keyCodeOf(const std::string& key) {
    if (!isNamedKey(key)) return std::nullopt;
    for (KeyCode c : {KeyCode::Return, KeyCode::Backspace, KeyCode::Tab, KeyCode::Escape,
                      KeyCode::Delete, KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::UpArrow,
                      KeyCode::DownArrow, KeyCode::Home, KeyCode::End}) {
        if (namedKeyFor(c) == key) return c;
    }
    return std::nullopt;
}

}  // namespace

// Returns how many feed() calls the key takes: two for a named key with a code, down and then up,
// and one for text.
std::size_t InputFeed::type(const std::string& key) {
    if (const auto code = keyCodeOf(key)) {
        keys_.push_back({{}, code, true});
        keys_.push_back({{}, code, false});
        return 2;
    }
    keys_.push_back({key, std::nullopt, true});
    return 1;
}

void InputFeed::drag(Vec2 from, Vec2 by, double start, double over) {
    input_.queueTouch(0, TouchPhase::Began, from);
    drag_ = Drag{from, by, start, over};
}

void InputFeed::feed(double end) {
    if (drag_ && end > drag_->start + 1e-9) {
        // A drag starting at 2 and lasting 0.5 is at k = 0.5 when `end` is 2.25. A duration of 0
        // jumps straight to the end.
        const double k = drag_->over > 0 ? std::min(1.0, (end - drag_->start) / drag_->over) : 1.0;
        const Vec2 p = drag_->from + drag_->by * static_cast<float>(k);
        input_.queueTouch(0, TouchPhase::Moved, p);
        if (k >= 1.0) {
            input_.queueTouch(0, TouchPhase::Ended, p);
            drag_.reset();
        }
    }
    if (!keys_.empty()) {
        const Key key = keys_.front();
        keys_.pop_front();
        if (key.code) {
            input_.queueKey(*key.code, key.down);
        } else {
            input_.queueText(key.text);
        }
    }
}

}  // namespace hw::app
