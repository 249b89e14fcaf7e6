// Scene and UI helpers: scaling about a pivot, switching buttons off and on.
#include "core/extensions.h"

#include "core/register_module.h"
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/ui/button.h"
#include "platform/ui/button_click.h"
#include "platform/ui/image.h"

#include <gtest/gtest.h>

namespace hw::core {
namespace {

// One call of ScaleAround: the object's position and scale, the pivot and the target scale going
// in, and the position that must come out. The new scale itself is always expected exactly as
// asked for, so it has no field of its own.
struct ScaleCase {
    const char* name;
    Vec3 position, scale, pivot, newScale, expectedPosition;
};

class ScaleAroundTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleAroundTest, KeepsThePivotWhereItIs) {
    const ScaleCase& c = GetParam();
    io::EngineWith<core::registerModule> engine;
    SceneObject& o = engine.createObject("target");
    o.transform().setLocalPosition(c.position);
    o.transform().setLocalScale(c.scale);
    // Position and scale are local values, and the object has no parent here, so the pivot is in
    // the same space as the position.
    Extensions::ScaleAround(o, c.pivot, c.newScale);
    EXPECT_TRUE(math::approxEqual(o.transform().localScale(), c.newScale));
    EXPECT_TRUE(math::approxEqual(o.transform().localPosition(), c.expectedPosition))
        << math::toString(o.transform().localPosition());
}

// The offset from the pivot is stretched by new x scale over old x scale, on every axis.
// RatioOfXOnly: x goes from 1 to 3, so (1,1,0) becomes (3,3,0) although y only goes from 2 to 3.
// OffPivot: the ratio is 1/2 and the offset (1,0,0), so x ends at 1 + 0.5 = 1.5.
// ZeroScaleKeepsPosition: an old x scale of 0 gives no ratio, so the position stays while the
// scale is still set.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleAroundTest,
    ::testing::Values(
        ScaleCase{"Doubling", {1, 0, 0}, {1, 1, 1}, {0, 0, 0}, {2, 2, 2}, {2, 0, 0}},
        ScaleCase{"RatioOfXOnly", {1, 1, 0}, {1, 2, 1}, {0, 0, 0}, {3, 3, 3}, {3, 3, 0}},
        ScaleCase{"OffPivot", {2, 1, 1}, {2, 2, 2}, {1, 1, 1}, {1, 1, 1}, {1.5f, 1, 1}},
        ScaleCase{"ZeroScaleKeepsPosition", {1, 2, 3}, {0, 1, 1}, {0, 0, 0}, {2, 2, 2}, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonSwitchTest, DisableAndEnableSwitchAllThreeAndRepeatHarmlessly) {
    io::EngineWith<core::registerModule> engine;
    SceneObject& o = engine.createObject("button");
    o.addComponent<ui::Image>();
    ui::Button& button = o.addComponent<ui::Button>();
    ASSERT_TRUE(button.buttonClick);
    // Reads the three switches together, so a call that misses one of them fails the comparison.
    // It follows buttonClick, which is why that reference is asserted first.
    const auto state = [&] {
        return std::tuple(button.interactable, button.buttonClick->enabled(), button.enabled());
    };

    Extensions::DisableButton(button);
    EXPECT_EQ(state(), std::tuple(false, false, false));
    // A second call must leave the state as it is; a toggle would turn the button back on here.
    Extensions::DisableButton(button);
    EXPECT_EQ(state(), std::tuple(false, false, false));
    Extensions::EnableButton(button);
    EXPECT_EQ(state(), std::tuple(true, true, true));
    Extensions::EnableButton(button);
    EXPECT_EQ(state(), std::tuple(true, true, true));
}

}  // namespace
}  // namespace hw::core
