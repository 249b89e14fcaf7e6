// ExtensionDebug: the lines of a box and of a box cast, their order and colour, the hit
// centre, and casts without a direction.
#include "diagnostics/extension_debug.h"

#include "core/register_module.h"
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/render/debug_lines.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace hw::diagnostics {
namespace {

// Draws in its update, as game code does, so the lines belong to that frame.
class Drawer : public Behaviour {
public:
    // Holds the job for the next step only; update() clears it after running.
    std::function<void()> draw;
    // Clearing `draw` means one step draws once, and later steps add nothing to the lines. It also
    // drops the captured references, which in these tests point at locals of the test body.
    void update() override {
        if (draw) draw();
        draw = nullptr;
    }
};

// Members are built in declaration order, and `lines` and `drawer` are both made from `engine`, so
// `engine` must stay above them.
struct ExtensionDebugTest : ::testing::Test {
    ExtensionDebugTest() { engine.log().setConsole(false); }
    io::EngineWith<core::registerModule> engine;
    render::DebugLines& lines = render::DebugLines::setUp(engine);
    Drawer& drawer = engine.createObject("Drawer").addComponent<Drawer>();

    // The lines `draw` makes in one frame.
    std::vector<render::DebugLine> drawnBy(std::function<void()> draw) {
        // The step runs Drawer::update, which calls `draw`, so the lines exist by the time
        // visible() is read. Reading before the step would miss them.
        drawer.draw = std::move(draw);
        engine.step(0.02f);
        return lines.visible();
    }
};

// Compares component by component with an absolute tolerance, because rotated corners carry float
// rounding.
void expectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// The 12 edges of `box`, in drawing order.
std::vector<std::pair<Vec3, Vec3>> edges(const Box& b) {
    // The front face goes round in 4 edges, the back face in 4, then 4 edges join front to back
    // corner by corner. The tests compare by index, so this order is part of what they check.
    return {{b.frontTopLeft(), b.frontTopRight()},       {b.frontTopRight(), b.frontBottomRight()},
            {b.frontBottomRight(), b.frontBottomLeft()}, {b.frontBottomLeft(), b.frontTopLeft()},
            {b.backTopLeft(), b.backTopRight()},         {b.backTopRight(), b.backBottomRight()},
            {b.backBottomRight(), b.backBottomLeft()},   {b.backBottomLeft(), b.backTopLeft()},
            {b.frontTopLeft(), b.backTopLeft()},         {b.frontTopRight(), b.backTopRight()},
            {b.frontBottomRight(), b.backBottomRight()}, {b.frontBottomLeft(), b.backBottomLeft()}};
}

// Checks a run of lines that begins at index `first`. Lines beyond the run are not looked at, so
// callers assert the exact total themselves.
void expectLines(const std::vector<render::DebugLine>& drawn, std::size_t first,
                 const std::vector<std::pair<Vec3, Vec3>>& expected) {
    // Ends this helper before the loop could index past the end of `drawn`.
    ASSERT_GE(drawn.size(), first + expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(first + i));
        expectNear(drawn[first + i].start, expected[i].first);
        expectNear(drawn[first + i].end, expected[i].second);
    }
}

TEST_F(ExtensionDebugTest, DrawBoxDrawsTwelveEdgesInOrderInOneColour) {
    // Three different angles and three different half extents make a swapped axis or corner show
    // up as a wrong line.
    const Quat rotation = math::euler(10, 20, 30);
    const Color color(0.2f, 0.4f, 0.6f, 1);
    const auto d = drawnBy(
        [&] { ExtensionDebug::DrawBox(Vec3(1, 0, 2), Vec3(0.5f, 1, 1.5f), rotation, color); });
    ASSERT_EQ(d.size(), 12u);
    expectLines(d, 0, edges(Box(Vec3(1, 0, 2), Vec3(0.5f, 1, 1.5f), rotation)));
    for (const render::DebugLine& l : d) {
        EXPECT_EQ(l.color, color);
        EXPECT_TRUE(l.depthTest);
    }
}

// The total is 8 sweep lines, 12 for the start box and 12 for the end box, 32 in all. That puts
// the boxes at offsets 8 and 20.
TEST_F(ExtensionDebugTest, BoxCastDrawsTheSweepThenStartAndEndBoxes) {
    const Vec3 origin(0, 1, 0);
    const Vec3 half(0.5f, 0.25f, 0.1f);
    const Quat rotation = math::euler(0, 90, 0);
    const auto d = drawnBy([&] {
        ExtensionDebug::DrawBoxCastBox(origin, half, rotation, Vec3(0, 0, 4), 2, Color::red());
    });
    ASSERT_EQ(d.size(), 32u);

    const Box start(origin, half, rotation);
    // The direction (0, 0, 4) has length 4 and the distance is 2, yet the end box sits 2 along z.
    // The direction gives only the heading; multiplying it in unscaled would put the box 8 away.
    const Box end(origin + Vec3(0, 0, 2), half, rotation);
    // One line per corner, from the start box to the same corner of the end box. This corner order
    // differs from the one in edges().
    expectLines(d, 0,
                {{start.backBottomLeft(), end.backBottomLeft()},
                 {start.backBottomRight(), end.backBottomRight()},
                 {start.backTopLeft(), end.backTopLeft()},
                 {start.backTopRight(), end.backTopRight()},
                 {start.frontTopLeft(), end.frontTopLeft()},
                 {start.frontTopRight(), end.frontTopRight()},
                 {start.frontBottomLeft(), end.frontBottomLeft()},
                 {start.frontBottomRight(), end.frontBottomRight()}});
    expectLines(d, 8, edges(start));
    expectLines(d, 20, edges(end));
}

TEST_F(ExtensionDebugTest, NoDirectionDrawsTheStartBoxTwiceWithZeroLengthSweep) {
    const Vec3 origin(3, 0, 0);
    // The second direction is not zero, only very short. Scaled to unit length it would move the
    // box 5 along z, so this case pins that such a length counts as no direction.
    for (const Vec3 direction : {Vec3(0), Vec3(0, 0, 0.000005f)}) {
        const auto d = drawnBy([&] {
            ExtensionDebug::DrawBoxCastBox(origin, Vec3(1), math::identity(), direction, 5,
                                           Color::white());
        });
        ASSERT_EQ(d.size(), 32u);
        // The sweep lines are still drawn, which keeps the total at 32, but each starts and ends
        // on the same corner.
        for (std::size_t i = 0; i < 8; ++i) expectNear(d[i].start, d[i].end);
        expectLines(d, 8, edges(Box(origin, Vec3(1))));
        expectLines(d, 20, edges(Box(origin, Vec3(1))));
        expectNear(ExtensionDebug::CastCenterOnCollision(origin, direction, 5), origin);
    }
}

TEST_F(ExtensionDebugTest, HitBoxSitsAtTheCastCentre) {
    // (0, 3, 4) has length 5, so the unit direction is (0, 0.6, 0.8). Ten times that is (0, 6, 8),
    // and adding the origin (1, 0, 0) gives (1, 6, 8).
    const Vec3 centre = ExtensionDebug::CastCenterOnCollision(Vec3(1, 0, 0), Vec3(0, 3, 4), 10);
    expectNear(centre, {1, 6, 8});
    const auto d = drawnBy([] {
        ExtensionDebug::DrawBoxCastOnHit(Vec3(1, 0, 0), Vec3(-0.5f), math::identity(),
                                         Vec3(0, 3, 4), 10, Color::green());
    });
    ASSERT_EQ(d.size(), 12u);
    // The half extents are negative, which swaps opposite corners. The expected box is built with
    // the same negative values, so the swap must come out alike on both sides.
    expectLines(d, 0, edges(Box(centre, Vec3(-0.5f))));
}

TEST_F(ExtensionDebugTest, RotatesAPointAboutAPivot) {
    const Vec3 p =
        ExtensionDebug::RotatePointAroundPivot(Vec3(2, 0, 1), Vec3(1, 0, 1), math::euler(0, 90, 0));
    // The offset from the pivot is (1, 0, 0). A quarter turn about y makes it (0, 0, -1), and
    // adding the pivot (1, 0, 1) gives (1, 0, 0).
    expectNear(p, {1, 0, 0});
}

}  // namespace
}  // namespace hw::diagnostics
