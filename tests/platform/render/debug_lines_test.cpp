// Debug lines: one frame, a duration, and lines drawn after the frame rendered.
#include "platform/render/debug_lines.h"
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/render/register_module.h"

#include <gtest/gtest.h>

namespace hw::render {
namespace {

// Checks how many debug lines are visible in each rendered frame. In the fixture's tests a line is
// queued through the static Debug calls, either from a Drawer's update inside a frame or between
// steps, and each engine.step makes the Watcher record one count. The expected vectors therefore
// read as one entry per step, in order.
class Drawer : public Behaviour {
public:
    std::function<void()> onUpdate;
    void update() override {
        if (onUpdate) onUpdate();
    }
};

struct DebugLinesTest : ::testing::Test {
    DebugLinesTest() { engine.log().setConsole(false); }
    io::EngineWith<render::registerModule> engine;
    DebugLines& lines = DebugLines::setUp(engine);
    // What a renderer attached after the debug lines sees in each frame's render.
    struct Watcher : EngineService {
        DebugLines* lines;
        std::vector<std::size_t> seen;
        void render() override { seen.push_back(lines->visible().size()); }
    };
    // Member order matters: engine, lines and watcher are initialised in that order, and this
    // initialiser uses the first two. The pointer is set here, before any step, because render()
    // dereferences it.
    Watcher& watcher = [this]() -> Watcher& {
        auto& w = engine.addService<Watcher>();
        w.lines = &lines;
        return w;
    }();
};

TEST_F(DebugLinesTest, KeptForTheFrameItWasDrawnIn) {
    auto& d = engine.createObject("d").addComponent<Drawer>();
    int frame = 0;
    d.onUpdate = [&] {
        if (++frame == 1) Debug::drawLine({0, 0, 0}, {1, 0, 0}, Color::red());
    };
    engine.step(0.02f);
    engine.step(0.02f);
    EXPECT_EQ(watcher.seen, (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(lines.size(), 0u);
}

TEST_F(DebugLinesTest, DurationKeepsALineForThatLong) {
    Debug::drawLine({0, 0, 0}, {0, 1, 0}, Color::green(), 0.05f);
    for (int i = 0; i < 4; ++i) engine.step(0.02f);
    // Drawn at time 0 with 0.05 s to live: still there at 0.02 and 0.04, gone at 0.06 and 0.08.
    EXPECT_EQ(watcher.seen, (std::vector<std::size_t>{1, 1, 0, 0}));
}

TEST_F(DebugLinesTest, DrawnAfterTheRenderShowsInTheNextFrame) {
    engine.step(0.02f);
    Debug::drawRay({0, 0, 0}, {0, 0, 2});  // between frames, as an end-of-frame routine would
    engine.step(0.02f);
    engine.step(0.02f);
    EXPECT_EQ(watcher.seen, (std::vector<std::size_t>{0, 1, 0}));
}

TEST(DebugLines, WithoutTheServiceNothingIsKept) {
    io::EngineWith<render::registerModule> engine;
    engine.log().setConsole(false);
    Debug::drawLine({0, 0, 0}, {1, 1, 1});
    // Drawing must not create the service as a side effect.
    EXPECT_EQ(engine.findService<DebugLines>(), nullptr);
}

}  // namespace
}  // namespace hw::render
