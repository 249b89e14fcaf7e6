// Running scenarios end to end: verdicts, exit codes and what a run writes.
#include "apps/hoverweb/runner.h"

#include <gtest/gtest.h>

#include <fstream>

namespace hw::app {
namespace {

const std::filesystem::path kScenarios =
    std::filesystem::path(HOVERWEB_SOURCE_DIR) / "tests/apps/hoverweb/scenarios";

RunOptions quiet(const std::string& name) {
    RunOptions o;
    o.out = std::filesystem::temp_directory_path() / ("hoverweb-run-" + name);
    o.render = false;
    return o;
}

std::size_t lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::size_t n = 0;
    for (std::string l; std::getline(in, l);) ++n;
    return n;
}

TEST(RunnerTest, MainRoadPlacesAWindowAndWritesItsResults) {
    const RunOptions o = quiet("place");
    const RunResult r = runScenario(kScenarios / "place_window.json", o);
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(r.frames, 151);
    EXPECT_GT(lines(o.out / "log.txt"), 1u);
    EXPECT_EQ(lines(o.out / "trace.jsonl"), 10u);  // every step leaves one line
    EXPECT_TRUE(std::filesystem::exists(o.out / "state.json"));
}

TEST(RunnerTest, UnsupportedDeviceKeepsRunningWithoutPlacing) {
    const RunResult r = runScenario(kScenarios / "no_ar_support.json", quiet("noar"));
    EXPECT_EQ(r.exitCode, 0) << r.message;
}

TEST(RunnerTest, FailedExpectationExitsOneNamingTheStep) {
    const RunResult r = runScenario(kScenarios / "expectation_fails.json", quiet("fail"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.message, "step 1 (steps[1]) at 1.00 s: expected 2 WindowController, found 0");
}

TEST(RunnerTest, BadFilesExitTwoNamingFileAndPath) {
    const auto dir = std::filesystem::temp_directory_path() / "hoverweb-bad-scenarios";
    std::filesystem::create_directories(dir);
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        // Nothing is served for a file that does not parse (the server once hung the exit).
        {R"({"scene": "s.json", "serve": ")" HOVERWEB_SOURCE_DIR R"(/assets/demo/site", "fps": 0})",
         "fps: expected frames per second"},
        {R"({"scene": "s.json", "until": 1e999})", "until: the number 1e999 is too large"},
        {R"({"scene": "s.json", "description": )" + std::string(100000, '[') +
             std::string(100000, ']') + "}",
         "nested deeper than 256 levels"},
        {R"({"scene": "missing.json"})", "missing.json: cannot open the file"},
        {R"({"scene": "../nowhere", "set": 3})", "set: expected an array"},
        {R"({"scene": ")" HOVERWEB_SOURCE_DIR R"(/assets/scenes/ar_browser.json",
             "set": [{"target": "Nobody", "component": "GameManager", "field": "pointerId", "value": 1}]})",
         "set[0].target: no scene object or template at \"Nobody\""},
        {R"({"scene": ")" HOVERWEB_SOURCE_DIR R"(/assets/scenes/ar_browser.json",
             "set": [{"target": "GameManager", "component": "GameManager", "field": "pointerId", "value": "x"}]})",
         "set[0].value: expected a whole number"},
    };
    for (const Case& c : cases) {
        const auto file = dir / "bad.json";
        std::ofstream(file) << c.text;
        const RunResult r = runScenario(file, quiet("bad"));
        EXPECT_EQ(r.exitCode, 2) << c.text.substr(0, 200);
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    }
}

// The placement preview's box cast, counted by colour: the lines are kept and checked whether
// or not a renderer draws them, and a wrong count names what was found.
TEST(RunnerTest, DebugLinesAreCountedByColourWithoutARenderer) {
    const auto boxCast =
        std::filesystem::path(HOVERWEB_SOURCE_DIR) / "tests/ar/scenarios/preview_box_cast.json";
    const RunResult ok = runScenario(boxCast, quiet("boxcast"));
    EXPECT_EQ(ok.exitCode, 0) << ok.message;

    const auto file = std::filesystem::temp_directory_path() / "hoverweb-debug-lines.json";
    std::ofstream(file) << R"({"scene": ")" HOVERWEB_SOURCE_DIR R"(/assets/scenes/ar_browser.json",
        "environment": ")" HOVERWEB_SOURCE_DIR R"(/assets/environments/room.json",
        "fps": 30, "debugLines": true, "steps": [
        {"at": 0, "camera": {"position": [0, 1.45, 0], "lookAt": [0, 0, 1.5]}},
        {"at": 3, "expect": {"debugLines": [0.25, 0.85, 1, 1], "atLeast": 1}}]})";
    const RunResult wrong = runScenario(file, quiet("debuglines"));
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(wrong.message,
              "step 1 (steps[1]) at 3.00 s: expected at least 1 debug lines of colour "
              "[0.25, 0.85, 1, 1] in the frame, found 0");
}

// A tracker that jumps to the edge of the float range while a window follows the camera:
// the poses that would overflow are refused, and the window comes back with the camera.
TEST(RunnerTest, CameraAtTheEdgeOfTheFloatRangeLeavesEveryPoseFinite) {
    const RunResult r = runScenario(kScenarios / "far_camera.json", quiet("far"));
    EXPECT_EQ(r.exitCode, 0) << r.message;
}

}  // namespace
}  // namespace hw::app
