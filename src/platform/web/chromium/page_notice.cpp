#include "platform/web/chromium/page_notice.h"

#include "platform/text/text_painter.h"
#include "platform/text/text_system.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

namespace hw::web::chromium {

namespace {

// Notices are drawn on the browser's threads, so they have a text system of their own (the
// shared one belongs to the main thread), used under a lock; null when no font loads.
struct NoticeText {
    std::mutex mutex;
    std::unique_ptr<text::TextSystem> system;
    bool tried = false;
};

NoticeText& noticeText() {
    static NoticeText notice;
    return notice;
}

}  // namespace

void drawNotice(DecodedFrame& frame, int width, int height, std::string_view text) {
    const std::size_t size = static_cast<std::size_t>(std::max(width, 0)) *
                             static_cast<std::size_t>(std::max(height, 0)) * 4;
    if (frame.width != width || frame.height != height || frame.rgba.size() != size) {
        frame.width = std::max(width, 0);
        frame.height = std::max(height, 0);
        frame.rgba.assign(size, 48);
    }
    // Dim to a dark gray so the text stands out on any page.
    for (std::size_t i = 0; i + 3 < frame.rgba.size(); i += 4) {
        const int luma = (frame.rgba[i] * 3 + frame.rgba[i + 1] * 6 + frame.rgba[i + 2]) / 10;
        const auto v = static_cast<std::uint8_t>(24 + luma / 5);
        frame.rgba[i] = frame.rgba[i + 1] = frame.rgba[i + 2] = v;
        frame.rgba[i + 3] = 255;
    }
    if (frame.width == 0 || frame.height == 0 || text.empty()) return;

    NoticeText& notice = noticeText();
    std::lock_guard lock(notice.mutex);
    if (!notice.tried) {
        notice.tried = true;
        try {
            notice.system = std::make_unique<text::TextSystem>();
        } catch (const std::exception&) {
            // Without fonts the dimmed frame alone says the page is gone.
        }
    }
    if (!notice.system) return;
    // As large as fits: the block at most 30% of the height, each line 80% of the width.
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    const float w = static_cast<float>(frame.width), h = static_cast<float>(frame.height);
    float fontSize = h * 0.3f / lines / 1.2f;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end - start);
        const float lineWidth = notice.system->layouts().layout(line, fontSize)->width;
        if (lineWidth > w * 0.8f) fontSize *= w * 0.8f / lineWidth;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    text::TextPainter painter(*notice.system, frame.width, frame.height, frame.rgba);
    painter.draw(text, fontSize, {0, 0, w, h}, Color::white(), text::TextAnchor::MiddleCenter,
                 false);
}

}  // namespace hw::web::chromium
