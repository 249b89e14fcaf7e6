#include "placement/message_log_display.h"

#include "placement/message_log.h"
#include "placement/register_module.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_service.h"

#include <algorithm>
#include <string>

namespace hw::placement {

void registerMessageLogDisplay(io::Registry& registry) {
    io::registerComponent<MessageLogDisplay>(registry, "MessageLogDisplay")
        .field("maxLines", &MessageLogDisplay::maxLines);
}

void MessageLogDisplay::start() {
    if (!getComponent<ui::Text>()) {
        engine().log().warning("MessageLogDisplay on '" + gameObject().path() +
                               "': no Text on its object; messages are not shown");
    }
}

namespace {
std::string joined(const std::vector<std::string>& lines, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (!text.empty()) text += '\n';
        text += lines[i];
    }
    return text;
}

// Whether `text` laid out in the label's rect takes at most `maxLines` lines, all inside
// the rect.
bool fits(const ui::Text& label, const std::string& text, int maxLines, text::TextSystem& system) {
    const ui::Rect rect = label.rectTransform().rect();
    const text::TextBlock block =
        text::layoutText(system, {text,
                                  float(label.fontSize),
                                  label.alignment,
                                  label.wrap,
                                  {rect.x, rect.y, rect.width, rect.height}});
    if (static_cast<int>(block.lines.size()) > maxLines) return false;
    // Judged by the lines' font extents, not the glyph quads: a glyph still being made has
    // no quad yet, and would let a text that overflows pass.
    constexpr float kSlack = 0.5f;  // canvas units a line's rounding may stick out
    for (const text::TextLine& line : block.lines) {
        const float top = line.origin.y + line.layout->ascent;
        const float bottom = line.origin.y + line.layout->descent;
        if (bottom < rect.y - kSlack || top > rect.y + rect.height + kSlack) return false;
    }
    return true;
}
}  // namespace

void MessageLogDisplay::update() {
    const MessageLog& log = MessageLog::of(engine());
    if (log.version() == shownVersion_) return;
    auto* label = getComponent<ui::Text>();
    if (!label) return;
    shownVersion_ = log.version();
    const std::vector<std::string> lines = log.lines();
    const std::size_t limit = static_cast<std::size_t>(std::max(0, maxLines));
    std::size_t from = lines.size() - std::min(lines.size(), limit);
    // Without fonts nothing is drawn: the newest maxLines messages are kept as they are.
    if (text::TextSystem* system = ui::UiService::of(engine()).text()) {
        while (from + 1 < lines.size() && !fits(*label, joined(lines, from), maxLines, *system)) {
            ++from;
        }
    }
    label->text = joined(lines, from);
}

}  // namespace hw::placement
