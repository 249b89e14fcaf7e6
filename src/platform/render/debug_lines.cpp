/*
 * Holds diagnostic lines and decides in which frames each one shows. Debug::drawLine passes a line
 * to the current engine's service, where add stamps it with a first frame and an expiry time.
 * visible filters by those stamps, and render marks the frame as rendered and drops spent lines.
 */
#include "platform/render/debug_lines.h"

#include "platform/engine/engine.h"

#include <algorithm>

namespace hw::render {

DebugLines& DebugLines::setUp(Engine& engine) {
    if (auto* existing = engine.findService<DebugLines>()) return *existing;
    return engine.addService<DebugLines>(engine);
}

void DebugLines::add(const Vec3& start, const Vec3& end, const Color& color, float duration,
                     bool depthTest) {
    const Time& t = engine_->time();
    // After this frame has rendered, the line belongs to the next frame.
    const std::uint64_t frame = renderedFrame_ == t.frameCount ? t.frameCount + 1 : t.frameCount;
    // A negative duration counts as 0, so the line expires at once and shows in its first frame
    // only.
    lines_.push_back({start, end, color, depthTest, frame, t.time + std::max(duration, 0.0f)});
}

bool DebugLines::shows(const DebugLine& line, std::uint64_t frame, double time) const {
    // The first frame ignores time, so a line of zero duration still shows once. One added at time
    // 2 for 0.5 shows in later frames at 2.4 but not at 2.5.
    return line.firstFrame == frame || (line.firstFrame < frame && time < line.expires);
}

std::vector<DebugLine> DebugLines::visible() const {
    const Time& t = engine_->time();
    std::vector<DebugLine> out;
    for (const DebugLine& line : lines_) {
        if (shows(line, t.frameCount, t.time)) out.push_back(line);
    }
    return out;
}

void DebugLines::render() {
    const Time& t = engine_->time();
    renderedFrame_ = t.frameCount;
    std::erase_if(lines_, [&](const DebugLine& line) {
        // Lines stamped with this frame or the next are kept even when their time is up.
        return line.firstFrame < t.frameCount && t.time >= line.expires;
    });
}

namespace Debug {

void drawLine(const Vec3& start, const Vec3& end, const Color& color, float duration,
              bool depthTest) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return;
    if (auto* lines = engine->findService<DebugLines>()) {
        lines->add(start, end, color, duration, depthTest);
    }
}

void drawRay(const Vec3& start, const Vec3& direction, const Color& color, float duration,
             bool depthTest) {
    drawLine(start, start + direction, color, duration, depthTest);
}

}  // namespace Debug
}  // namespace hw::render
