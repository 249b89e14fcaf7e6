#pragma once
// MessageLogDisplay: shows the newest lines of the engine's MessageLog in the Text on its
// object, one per line, newest last.
//
// A long message wraps onto more than one drawn line; the display shows the newest messages
// whose drawn lines fit both `maxLines` and the Text's rect, so the text never runs past its
// panel (the newest message alone shows even when it is taller). Checked in every update;
// the text is rewritten only when the log changed. Without a Text on its object it logs one
// warning and shows nothing. Main thread only.

#include "platform/engine/component.h"

#include <cstdint>

namespace hw::placement {

class MessageLogDisplay : public Behaviour {
public:
    int maxLines = 6;  // scene field: how many drawn lines show at most

    void start() override;
    void update() override;

private:
    std::uint64_t shownVersion_ = 0;
};

}  // namespace hw::placement
