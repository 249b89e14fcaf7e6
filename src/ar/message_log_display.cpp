/*
 * Polls the log's version in update() and, when it differs from the one last shown, joins the
 * newest lines into the label.
 */
#include "ar/message_log_display.h"

#include "ar/message_log.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <string>

namespace hw::placement {
namespace {
const auto registration = io::registerComponent<MessageLogDisplay>("MessageLogDisplay")
                              .field("maxLines", &MessageLogDisplay::maxLines);
}  // namespace

void MessageLogDisplay::start() {
    if (!getComponent<ui::Text>()) {
        engine().log().warning("MessageLogDisplay on '" + gameObject().path() +
                               "': no Text on its object; messages are not shown");
    }
}

void MessageLogDisplay::update() {
    const MessageLog& log = MessageLog::of(engine());
    if (log.version() == shownVersion_) return;
    auto* label = getComponent<ui::Text>();
    // Leaves before the version is recorded, so a label added later still gets the text.
    if (!label) return;
    // Read before the lines: an append in between causes one extra redraw, not a missed line.
    shownVersion_ = log.version();
    const std::vector<std::string> lines = log.lines();
    // With 10 lines and maxLines 6 the loop starts at index 4; a negative maxLines shows none.
    const std::size_t shown =
        std::min(lines.size(), static_cast<std::size_t>(std::max(0, maxLines)));
    std::string text;
    for (std::size_t i = lines.size() - shown; i < lines.size(); ++i) {
        if (!text.empty()) text += '\n';
        text += lines[i];
    }
    label->text = std::move(text);
}

}  // namespace hw::placement
