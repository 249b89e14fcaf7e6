#pragma once
// InputFeed: the input a scenario step spreads over frames, so that whatever gives it (a
// scenario's steps, the monkey, whose recordings replay as scenarios) gives it frame for frame
// alike. Typed keys go one a frame, after the keys still waiting: a character as text, a named
// key ("Enter") down in one frame and up in the next. A finger drag is pressed at once, moved
// in each later frame until its time is over, and lifted there. feed(end) queues what the frame
// ending at `end` (seconds of the run) gets. Main thread only.

#include "platform/engine/input.h"
#include "platform/engine/math.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace hw::app {

class InputFeed {
public:
    explicit InputFeed(Input& input) : input_(input) {}

    // Queues one key string behind those waiting; the frames it takes (1, a named key 2).
    std::size_t type(const std::string& key);
    // Frames the keys still waiting take.
    std::size_t waitingKeys() const { return keys_.size(); }

    // Presses at `from` now and moves by `by` over the `over` seconds after `start`.
    void drag(Vec2 from, Vec2 by, double start, double over);
    bool dragging() const { return drag_.has_value(); }

    void feed(double end);

private:
    struct Key {
        std::string text;
        std::optional<KeyCode> code;
        bool down = true;
    };
    struct Drag {
        Vec2 from;
        Vec2 by;
        double start;
        double over;
    };

    Input& input_;
    std::deque<Key> keys_;
    std::optional<Drag> drag_;
};

}  // namespace hw::app
