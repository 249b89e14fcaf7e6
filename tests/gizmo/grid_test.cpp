// The reference grid: bar counts, places and lengths for the worked examples, rebuilds and
// unusable sizes.

#include "gizmo/global_grid_2d.h"
#include "gizmo/register_module.h"
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace hw::gizmo {
namespace {

// Each test builds its grids through `make` in an engine of its own, then judges them by the child
// transforms left under the grid object.
class Grid : public ::testing::Test {
protected:
    Grid() {
        engine.log().setConsole(false);
        bar = &engine.createObject("Bar");
        bar->addComponent<render::MeshRenderer>();
    }
    // The fields are set between adding the component and the engine step, so the first build
    // during that step already sees them; the returned grid has its bars in place.
    globalGrid2D& make(float gridSize, float cellSize, bool endLine, bool outter) {
        SceneObject& o = engine.createObject("Grid");
        globalGrid2D& g = o.addComponent<globalGrid2D>();
        g.gridSize = gridSize;
        g.cellSize = cellSize;
        g.endLine = endLine;
        g.outterCell = outter;
        g.lineObj = Ref<SceneObject>(bar);
        engine.step(0.02f);
        return g;
    }
    // The z positions of the live bars along X with this thickness (the first bar of each
    // pair runs along X), in order.
    std::vector<float> barsAlongX(const globalGrid2D& g, float width) {
        std::vector<float> out;
        int k = 0;
        // Bars being destroyed are skipped, so a rebuild's old set can't mix with the new one. The
        // width match is exact, which separates fine bars from coarse ones, and `k` advances only
        // on a match, so the pairing holds within one thickness.
        for (Transform* c : g.transform().children()) {
            if (c->gameObject().isDestroying() || c->localScale().x != width) continue;
            if (k++ % 2 == 0) out.push_back(c->position().z);
        }
        return out;
    }
    io::EngineWith<gizmo::registerModule> engine;
    SceneObject* bar = nullptr;
};

// `length` follows the rounded cell count, not `gridSize`: 5 / 2 = 2.5 rounds to 2 cells, giving
// length 4 and bars at -2, 0 and 2, while 7 / 2 = 3.5 rounds to 4 cells and length 8.
struct GridCase {
    const char* name;
    float gridSize, cellSize;
    bool endLine;
    std::vector<float> fineAt;  // z of the fine bars along X
    float length;
};

class GridCounts : public Grid, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridCounts, DrawsTheBarsOfTheWorkedExamples) {
    const GridCase& c = GetParam();
    globalGrid2D& g = make(c.gridSize, c.cellSize, c.endLine, false);
    const std::vector<float> at = barsAlongX(g, g.wireSize);
    // Stops here on a mismatch, since the loop below indexes both lists by the same `i`.
    ASSERT_EQ(at.size(), c.fineAt.size());
    for (std::size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], c.fineAt[i], 1e-5f);
    // Twice as many bars: one along X and one along Z per index.
    EXPECT_EQ(g.transform().childCount(), int(2 * c.fineAt.size()));
    for (Transform* b : g.transform().children()) EXPECT_NEAR(b->localScale().z, c.length, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridCounts,
    ::testing::Values(
        GridCase{"defaults", 12, 1, true, {-6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6}, 12},
        GridCase{"noEndLines", 12, 1, false, {-5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5}, 12},
        GridCase{"halfRoundsDownToEven", 5, 2, true, {-2, 0, 2}, 4},
        GridCase{"halfRoundsUpToEven", 7, 2, true, {-4, -2, 0, 2, 4}, 8},
        GridCase{"zeroCells", 0.4f, 1, true, {0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Grid, CoarseBarsFollowTheirOwnRounding) {
    globalGrid2D& g = make(12, 1, true, true);
    EXPECT_EQ(barsAlongX(g, g.outterWireSize), (std::vector<float>{-5, 5}));
    // 13 fine and 2 coarse positions, each with a bar in both directions: 26 + 4 = 30.
    EXPECT_EQ(g.transform().childCount(), 2 * 13 + 2 * 2);
}

TEST_F(Grid, RebuildsOnceOnRequestAtTheWorldOrigin) {
    globalGrid2D& g = make(12, 1, true, false);
    // Moved off the origin so that bars placed relative to the grid object would miss the expected
    // z values and y = 0.
    g.transform().setPosition(Vec3(3, 1, 3));
    g.gridSize = 4;
    g.regenerateGrid = true;
    engine.step(0.02f);
    EXPECT_FALSE(g.regenerateGrid);
    // After this second step only the 10 new bars may remain; leftovers of the first 26 would
    // raise the count.
    engine.step(0.02f);
    EXPECT_EQ(g.transform().childCount(), 2 * 5);
    EXPECT_EQ(barsAlongX(g, g.wireSize), (std::vector<float>{-2, -1, 0, 1, 2}));
    for (Transform* b : g.transform().children()) EXPECT_EQ(b->position().y, 0);
}

TEST_F(Grid, RefusesCellCountsItCannotDraw) {
    globalGrid2D& g = make(12, 0, true, false);
    EXPECT_EQ(g.transform().childCount(), 0);
    // Counted before the second grid is made, so the single message belongs to the zero cell size.
    EXPECT_EQ(engine.log().countContaining("is not a cell count up to 10000"), 1u);
    globalGrid2D& negative = make(-12, 1, true, false);
    EXPECT_EQ(negative.transform().childCount(), 0);
}

}  // namespace
}  // namespace hw::gizmo
