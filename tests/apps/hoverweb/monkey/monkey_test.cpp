// A short monkey run per seed: random input on the AR browser scene with the program's
// promises checked every frame (scripts/soak.sh runs long ones).
#include "monkey.h"

#include "apps/hoverweb/runner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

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

// The first place two documents differ, as a JSON pointer ("" when they are the same).
std::string firstDifference(const io::Json& a, const io::Json& b) {
    const io::Json patch = io::Json::diff(a, b);
    return patch.empty() ? "" : patch.front().value("path", "?");
}

// A recorded run, replayed by the scenario runner, ends where the run ended: every object,
// pose and field of the final state the same.
TEST(MonkeyRecordingTest, ReplaysToTheSameFinalState) {
    MonkeyOptions options;
    options.seed = 1;
    options.frames = 1500;
    options.record = true;
    const MonkeyReport r = runMonkey(options);
    ASSERT_TRUE(r.violations.empty()) << r.violations.front();
    ASSERT_GE(r.mostWindows, 1);  // the run placed a window, typed, pressed its buttons
    const auto dir = std::filesystem::temp_directory_path() /
                     ("hoverweb-monkey-replay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "recorded.json") << r.scenario.dump(2);
    RunOptions run;
    run.out = dir / "out";
    run.render = false;
    const RunResult replay = runScenario(dir / "recorded.json", run);
    ASSERT_EQ(replay.exitCode, 0) << replay.message;
    EXPECT_EQ(replay.frames, r.frames);
    std::ifstream in(run.out / "state.json");
    const io::Json state = io::Json::parse(in);
    EXPECT_EQ(firstDifference(state.at("scenes"), r.finalState), "");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hw::app
