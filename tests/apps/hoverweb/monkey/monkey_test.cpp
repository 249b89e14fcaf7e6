// A short monkey run per seed: random input on the AR browser scene with the program's
// promises checked every frame (scripts/soak.sh runs long ones).
#include "monkey.h"

#include <gtest/gtest.h>

namespace hw::app {
namespace {

class MonkeyTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(MonkeyTest, EveryPromiseHoldsEveryFrame) {
    MonkeyOptions options;
    options.seed = GetParam();
    options.frames = 1500;
    const MonkeyReport r = runMonkey(options);
    EXPECT_TRUE(r.violations.empty())
        << r.violations.front() << " (seed " << options.seed << "; scripts/soak.sh replays it)";
    EXPECT_EQ(r.frames, options.frames);
    // The run did what a monkey does: windows were placed and every kind of input was given.
    EXPECT_GE(r.mostWindows, 1);
    for (const char* kind :
         {"tap", "button", "page", "drag", "touch", "keys", "key", "camera", "jump"}) {
        EXPECT_GT(r.inputs.count(kind) ? r.inputs.at(kind) : 0, 0) << kind;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace hw::app
