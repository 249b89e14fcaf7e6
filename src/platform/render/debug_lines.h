#pragma once
// Debug lines: lines drawn for diagnosis with Debug::drawLine, kept for one frame (or for a
// duration) and drawn by the renderer over the scene, with or without depth testing.
//
// A line drawn before the frame renders shows in that frame; a line drawn after it (an
// end-of-frame routine) shows in the next. A line with a duration shows in every frame until
// that much scaled time has passed. DebugLines is an engine service: DebugLines::setUp adds
// it to an engine; without it Debug::drawLine draws nothing. Main thread only.

#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/service.h"

#include <cstdint>
#include <vector>

namespace hw {
class Engine;
}  // namespace hw

namespace hw::render {

struct DebugLine {
    Vec3 start{0};
    Vec3 end{0};
    Color color = Color::white();
    bool depthTest = true;
    std::uint64_t firstFrame = 0;  // the frame it shows in first
    double expires = 0;            // scaled time until which it stays after that frame
};

class DebugLines final : public EngineService {
public:
    explicit DebugLines(Engine& engine) : engine_(&engine) {}
    // The engine's debug lines, added on first call.
    static DebugLines& setUp(Engine& engine);

    void add(const Vec3& start, const Vec3& end, const Color& color, float duration,
             bool depthTest);
    // The lines to draw in the current frame, in the order they were drawn.
    std::vector<DebugLine> visible() const;
    std::size_t size() const { return lines_.size(); }

    void render() override;  // forgets the lines that no frame will show any more
    void shutdown() override { lines_.clear(); }

private:
    bool shows(const DebugLine& line, std::uint64_t frame, double time) const;

    Engine* engine_;
    std::vector<DebugLine> lines_;
    std::uint64_t renderedFrame_ = 0;
};

namespace Debug {
// A line from start to end in world space (to the current engine's debug lines).
void drawLine(const Vec3& start, const Vec3& end, const Color& color = Color::white(),
              float duration = 0, bool depthTest = true);
// A line from start to start + direction.
void drawRay(const Vec3& start, const Vec3& direction, const Color& color = Color::white(),
             float duration = 0, bool depthTest = true);
}  // namespace Debug

}  // namespace hw::render
