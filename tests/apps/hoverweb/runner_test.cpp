// Running scenarios end to end: verdicts, exit codes and what a run writes.
#include "apps/hoverweb/runner.h"

#include "platform/engine/math.h"
#include "platform/io/json_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace hw::app {
namespace {

const std::filesystem::path kScenarios =
    std::filesystem::path(HOVERWEB_SOURCE_DIR) / "tests/apps/hoverweb/scenarios";

// The start of a scenario in the AR browser scene, open after its first step (the camera
// looking down at the floor).
constexpr const char* kArBrowserStart =
    R"({"scene": ")" HOVERWEB_SOURCE_DIR R"(/assets/scenes/ar_browser.json",
        "environment": ")" HOVERWEB_SOURCE_DIR R"(/assets/environments/room.json",
        "site": ")" HOVERWEB_SOURCE_DIR R"(/assets/sites/demo.json",
        "screen": [540, 1170], "fps": 30, "steps": [
        {"at": 0, "camera": {"position": [0, 1.45, 0], "lookAt": [0, 0, 1.5]}},)";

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
        // A file there that is no template reports its own error, not a missing target.
        {R"({"scene": ")" HOVERWEB_SOURCE_DIR R"(/assets/scenes/ar_browser.json",
             "set": [{"target": "scenes/ar_browser.json", "component": "GameManager", "field": "pointerId", "value": 1}]})",
         "assets/scenes/ar_browser.json: name: unknown member \"name\" (expected one of: layers, "
         "object)"},
        // A template path leaving the asset root was exit 3 without file or path.
        {R"({"scene": ")" HOVERWEB_SOURCE_DIR R"(/assets/scenes/ar_browser.json",
             "set": [{"target": "../../etc/passwd", "component": "GameManager", "field": "pointerId", "value": 1}]})",
         "set[0].target: asset path \"../../etc/passwd\" must be relative to the asset root"},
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

// A results folder that cannot be one, or would take the place of an input, is bad input
// (exit 2 naming it), and the input is left as it was.
TEST(RunnerTest, ResultsFolderThatCannotHoldTheResultsExitsTwo) {
    const auto dir = std::filesystem::temp_directory_path() / "hoverweb-out-checks";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string scenario = std::string(R"({"scene": ")") + HOVERWEB_SOURCE_DIR +
                                 R"(/assets/scenes/ar_browser.json", "until": 0.1})";
    std::ofstream(dir / "state.json") << scenario;
    std::ofstream(dir / "plain.txt") << "x";
    struct Case {
        std::filesystem::path out;
        const char* message;
    };
    for (const Case& c :
         {Case{dir / "plain.txt", "--out names a file, not a folder"},
          Case{"/dev/null", "--out names a file, not a folder"},
          Case{"/proc/hoverweb-out", "cannot make the --out folder"},
          Case{"/proc/self", "cannot write in the --out folder"},
          Case{dir, "writing the run's state.json there would overwrite its input"}}) {
        RunOptions o = quiet("out");
        o.out = c.out;
        const RunResult r = runScenario(dir / "state.json", o);
        EXPECT_EQ(r.exitCode, 2) << c.out << ": " << r.message;
        EXPECT_NE(r.message.find(c.out.string() + ": " + c.message), std::string::npos)
            << r.message;
    }
    std::ifstream in(dir / "state.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), scenario);
    // Another folder takes the results.
    RunOptions o = quiet("out");
    o.out = dir / "results";
    EXPECT_EQ(runScenario(dir / "state.json", o).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "results/state.json"));
}

// Asking for Chromium where it is missing is the platform failing to start, with one line
// naming what was looked for; only a caller that allows it falls back to the simulated web.
TEST(RunnerTest, ChromiumAskedForWithoutChromiumExitsThreeUnlessAllowedToFallBack) {
    const char* before = std::getenv("HOVERWEB_CHROMIUM");
    const std::string saved = before ? before : "";
    ::setenv("HOVERWEB_CHROMIUM", "/no/such/chromium", 1);
    RunOptions o = quiet("nochromium");
    o.web = "chromium";
    const RunResult refused = runScenario(kScenarios / "no_ar_support.json", o);
    o.fallbackToSim = true;
    const RunResult fellBack = runScenario(kScenarios / "no_ar_support.json", o);
    if (before) {
        ::setenv("HOVERWEB_CHROMIUM", saved.c_str(), 1);
    } else {
        ::unsetenv("HOVERWEB_CHROMIUM");
    }

    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_NE(refused.message.find("'/no/such/chromium'"), std::string::npos) << refused.message;
    EXPECT_EQ(refused.message.find('\n'), std::string::npos) << refused.message;
    EXPECT_EQ(fellBack.exitCode, 0) << fellBack.message;
    EXPECT_EQ(fellBack.webBackend, "sim");
}

// A run cut short by --frames never made its later checks: it fails naming them, and the
// trace marks each as not reached. Running longer than the scenario is fine.
TEST(RunnerTest, FramesEndingBeforeAChecksTimeFailNamingTheChecksNotReached) {
    RunOptions o = quiet("short");
    o.frames = 60;  // 2 s of the main road's 5
    const RunResult r = runScenario(kScenarios / "place_window.json", o);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.message,
              "the run ended after 60 frames (2.00 s), before 5 checks: steps[3] at 3.00 s, "
              "steps[6] at 5.00 s, steps[7] at 5.00 s, steps[8] at 5.00 s, steps[9] at 5.00 s");
    std::ifstream trace(o.out / "trace.jsonl");
    std::size_t notReached = 0;
    for (std::string l; std::getline(trace, l);) {
        notReached += l.find("\"reason\":\"not reached\"") != std::string::npos;
    }
    EXPECT_EQ(notReached, 5u);

    o.frames = 200;
    EXPECT_EQ(runScenario(kScenarios / "place_window.json", o).exitCode, 0);
}

// Taps are given wherever they are, a tap off the screen traced as outside; a page point
// reaches the keyboard's page, which hangs under the keyboard's object; a page point on an
// object without a page fails the step naming it.
TEST(RunnerTest, TapsOffTheScreenAreTracedAndPagePointsReachTheKeyboard) {
    const auto dir = std::filesystem::temp_directory_path() / "hoverweb-tap-scenarios";
    std::filesystem::create_directories(dir);
    const std::string head = std::string(kArBrowserStart) + R"(
        {"at": 2.5, "tap": [-20, 1500], "outside": true},
        {"at": 3, "camera": {"position": [0, 1.45, 0], "lookAt": [0, 1.45, 2], "over": 0.5}},
        {"at": 4, "tap": [270, 585]},
        {"at": 5, "tap": {"component": "WindowController", "field": "urlField"}},)";
    const auto file = dir / "taps.json";
    std::ofstream(file) << head << R"(
        {"at": 6, "tap": {"component": "GameManager", "field": "keyboard", "point": [0.05, 0.3]}},
        {"at": 7, "expect": {"component": "InputField", "field": "text", "equals": "q"}}]})";
    const RunOptions o = quiet("taps");
    const RunResult r = runScenario(file, o);
    EXPECT_EQ(r.exitCode, 0) << r.message;
    std::ifstream trace(o.out / "trace.jsonl");
    std::vector<std::string> taps;
    for (std::string l; std::getline(trace, l);) {
        if (l.find("\"kind\":\"tap\"") != std::string::npos) taps.push_back(l);
    }
    ASSERT_EQ(taps.size(), 4u);
    EXPECT_NE(taps[0].find("\"outside\":true"), std::string::npos) << taps[0];
    for (std::size_t i = 1; i < taps.size(); ++i) {
        EXPECT_EQ(taps[i].find("outside"), std::string::npos) << taps[i];
    }

    std::ofstream(file) << head << R"(
        {"at": 6, "tap": {"component": "WindowController", "field": "closeButton", "point": [0.5, 0.5]}}]})";
    const RunResult noPage = runScenario(file, quiet("taps"));
    EXPECT_EQ(noPage.exitCode, 1);
    EXPECT_NE(noPage.message.find("Close shows no web page"), std::string::npos) << noPage.message;
}

// The top of a scenario in the room on a portrait phone.
constexpr const char* kPhoneInRoom = R"("screen": [540, 1170],
    "environment": ")" HOVERWEB_SOURCE_DIR R"(/assets/environments/room.json")";

// A character takes one frame and a named key two (down, then up), and later keys wait
// behind them: the field shows the typing frame by frame, and the trace says how long the
// step takes.
TEST(RunnerTest, TypedKeysTakeAFrameEachAndNamedKeysTwo) {
    const auto file = std::filesystem::temp_directory_path() / "hoverweb-keys.json";
    std::ofstream(file) << kArBrowserStart << R"(
        {"at": 3, "camera": {"position": [0, 1.45, 0], "lookAt": [0, 1.45, 2], "over": 0.5}},
        {"at": 4, "tap": [270, 585]},
        {"at": 5, "tap": {"component": "WindowController", "field": "urlField"}},
        {"at": 6, "keys": "ab{Backspace}{Backspace}c"},
        {"at": 6.03, "expect": {"component": "InputField", "field": "text", "equals": "ab"}},
        {"at": 6.16, "expect": {"component": "InputField", "field": "text", "equals": ""}},
        {"at": 6.2, "expect": {"component": "InputField", "field": "text", "equals": "c"}}]})";
    const RunOptions o = quiet("keys");
    const RunResult r = runScenario(file, o);
    EXPECT_EQ(r.exitCode, 0) << r.message;
    std::ifstream trace(o.out / "trace.jsonl");
    double takes = -1;
    for (std::string l; std::getline(trace, l);) {
        const io::Json line = io::Json::parse(l);
        if (line.value("kind", "") == "keys") takes = line["takes"].get<double>();
    }
    EXPECT_NEAR(takes, 7.0 / 30, 1e-9);
}

// Writes a scenario for `scene` (under assets/scenes) with the given steps and runs it.
RunResult runSteps(const std::string& name, const std::string& scene, const std::string& steps,
                   const std::string& top = kPhoneInRoom) {
    const auto file = std::filesystem::temp_directory_path() / ("hoverweb-" + name + ".json");
    std::ofstream(file) << R"({"scene": ")" HOVERWEB_SOURCE_DIR "/assets/scenes/" << scene
                        << R"(", "fps": 30, )" << top << R"(, "steps": [)" << steps << "]}";
    return runScenario(file, quiet(name));
}

// Copies of one template under one parent share a path: a target with an index is that
// copy's own control. A look at the fifth swatch of the material menu and a press apply that
// swatch's material (not the first swatch's).
TEST(RunnerTest, AnIndexedTargetIsThatCopysOwnObject) {
    const RunResult r = runSteps("indexed", "materials_demo.json", R"(
        {"at": 0, "camera": {"position": [0, 1.4, 0], "lookAt": [0.8, 1.4, 1]}},
        {"at": 0.2, "inputModule": "gaze"},
        {"at": 0.5, "camera": {"position": [0, 1.4, 0], "lookAt": [0, 1.4, 1]}},
        {"at": 1.5, "camera": {"position": [0, 1.4, 0], "lookAt":
            {"component": "MaterialChangerButton", "index": 4, "field": "childRenderer"}}},
        {"at": 1.6, "button": "press"},
        {"at": 2.0, "expect": {"component": "MeshRenderer", "index": 1, "field": "material",
                               "equals": "materials/gem_chalk.mat.json"}})",
                                 R"("screen": [1280, 720])");
    EXPECT_EQ(r.exitCode, 0) << r.message;
}

// The pointer on a screen-overlay control lands where it is drawn, as a tap does: a click on
// the AR utilities' Pause button pauses the session. A pointer step off the screen fails
// unless it says it means to be there.
TEST(RunnerTest, PointerStepsOnOverlaysLandOnTheControlAndOffTheScreenOnlyWhenSaid) {
    constexpr const char* kStart = R"(
        {"at": 0, "camera": {"position": [0, 1.45, 0], "lookAt": [0, 1.2, 2]}},)";
    const RunResult paused = runSteps("overlay", "ar_utilities_demo.json", std::string(kStart) + R"(
        {"at": 1, "mouse": {"position": {"object": "Controls/Pause"}}},
        {"at": 1.1, "mouse": {"down": true}},
        {"at": 1.2, "mouse": {"down": false}},
        {"at": 1.4, "expect": {"component": "ARSession", "field": "enabled", "equals": false}})");
    EXPECT_EQ(paused.exitCode, 0) << paused.message;

    struct Case {
        const char* step;
        const char* failure;  // empty: the step passes
    };
    const Case cases[] = {
        {R"({"at": 1, "mouse": {"position": [-5, 100]}})",
         "step 1 (steps[1]) at 1.00 s: the point (-5.00, 100.00) is off the 540 x 1170 screen"},
        {R"({"at": 1, "mouse": {"position": [-5, 100]}, "outside": true})", ""},
        {R"({"at": 1, "tap": [100, 1170]})", "the point (100.00, 1170.00) is off"},
        {R"({"at": 1, "drag": {"from": [100, 100], "by": [0, -200]}})",
         "the point (100.00, -100.00) is off"},
        {R"({"at": 1, "touch": {"phase": "began", "position": [600, 10]}})",
         "the point (600.00, 10.00) is off"},
        {R"({"at": 1, "touch": {"phase": "began", "position": [600, 10]}, "outside": true})", ""},
    };
    for (const Case& c : cases) {
        const RunResult r =
            runSteps("outside", "ar_utilities_demo.json", kStart + std::string(c.step));
        if (*c.failure) {
            EXPECT_EQ(r.exitCode, 1) << c.step;
            EXPECT_NE(r.message.find(c.failure), std::string::npos) << r.message;
        } else {
            EXPECT_EQ(r.exitCode, 0) << c.step << ": " << r.message;
        }
    }
}

// The position of an object in a run's final state.
Vec3 finalPosition(const std::string& run, const std::string& object) {
    std::ifstream in(quiet(run).out / "state.json");
    const io::Json state = io::Json::parse(in);
    for (const auto& o : state["scenes"][0]["objects"]) {
        if (o["name"] == object) {
            const auto& p = o["state"]["position"];
            return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
        }
    }
    ADD_FAILURE() << "no " << object << " in the state of " << run;
    return Vec3(0);
}

// Relative pointer moves in one frame add up: three moves of 40 px drag the gizmo's x arrow
// as far as one move of 120 px does.
TEST(RunnerTest, RelativePointerMovesInOneFrameAddUp) {
    const std::string select = R"(
        {"at": 0.3, "mouse": {"position": {"object": "Cube A"}}},
        {"at": 0.4, "mouse": {"down": true}},
        {"at": 0.5, "mouse": {"down": false}},
        {"at": 1.2, "mouse": {"position": {"object": "Gizmo/xArrow", "point": [0, 0, 0.6]}}},
        {"at": 1.3, "mouse": {"down": true}},)";
    const std::string release = R"({"at": 1.7, "mouse": {"down": false}})";
    const RunResult three = runSteps("by-three", "gizmo_demo.json", select + R"(
        {"at": 1.4, "mouse": {"by": [40, 0]}}, {"at": 1.4, "mouse": {"by": [40, 0]}},
        {"at": 1.4, "mouse": {"by": [40, 0]}},)" + release,
                                     R"("screen": [960, 540])");
    const RunResult one = runSteps("by-one", "gizmo_demo.json", select + R"(
        {"at": 1.4, "mouse": {"by": [120, 0]}},)" + release,
                                   R"("screen": [960, 540])");
    ASSERT_EQ(three.exitCode, 0) << three.message;
    ASSERT_EQ(one.exitCode, 0) << one.message;
    const Vec3 start(-2, 0.5, 0);
    const Vec3 moved = finalPosition("by-one", "Cube A");
    EXPECT_GT(moved.x, start.x + 1);
    EXPECT_LT(glm::distance(finalPosition("by-three", "Cube A"), moved), 1e-4f);
}

// Without Chromium the demo runs on the simulated web, whose site map describes the served
// site's pages at the served address: a search finds the cat page, a result opens it and Back
// returns to the results, as on Chromium.
TEST(RunnerTest, TheDemoBrowsesTheBundledSiteOnTheSimulatedWeb) {
    RunOptions o = quiet("demo-sim");
    o.web = "sim";
    const RunResult r =
        runScenario(std::filesystem::path(HOVERWEB_SOURCE_DIR) / "assets/demo/demo.json", o);
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(r.webBackend, "sim");
}

// A check given time to hold is tried after every frame while later steps go on: it passes
// at the first frame it holds (traced with how long it waited) and fails once its time is
// up; a run cut short while it waits counts it as not reached.
TEST(RunnerTest, AChecksWaitEndsWhenItHoldsOrWhenItsTimeIsUp) {
    const auto dir = std::filesystem::temp_directory_path() / "hoverweb-within-scenarios";
    std::filesystem::create_directories(dir);
    const std::string head = std::string(kArBrowserStart) + R"(
        {"at": 3, "camera": {"position": [0, 1.45, 0], "lookAt": [0, 1.45, 2], "over": 0.5}},)";
    const auto file = dir / "within.json";
    std::ofstream(file) << head << R"(
        {"at": 2, "within": 3, "expect": {"count": "WindowController", "equals": 1}},
        {"at": 4, "tap": [270, 585]}]})";
    const RunOptions o = quiet("within");
    const RunResult held = runScenario(file, o);
    EXPECT_EQ(held.exitCode, 0) << held.message;
    EXPECT_EQ(held.frames, 151);  // the scenario runs to the end of the wait
    std::ifstream trace(o.out / "trace.jsonl");
    double waited = -1;
    for (std::string l; std::getline(trace, l);) {
        const auto at = l.find("\"waited\":");
        if (at != std::string::npos) waited = std::stod(l.substr(at + 9));
    }
    EXPECT_NEAR(waited, 2.0, 1e-6);  // held once the tap at 4 s had placed the window
    EXPECT_LT(waited, 3.0);

    std::ofstream(file) << head << R"(
        {"at": 2, "within": 1.5, "expect": {"count": "WindowController", "equals": 1}},
        {"at": 4, "tap": [270, 585]}]})";
    const RunResult timedOut = runScenario(file, quiet("within"));
    EXPECT_EQ(timedOut.exitCode, 1);
    EXPECT_EQ(timedOut.message,
              "step 1 (steps[2]) at 2.00 s: expected 1 WindowController, found 0 (still so "
              "after waiting 1.50 s)");
    EXPECT_EQ(timedOut.frames, 105);  // failed at 3.5 s

    RunOptions cut = quiet("within");
    cut.frames = 90;
    std::ofstream(file) << head << R"(
        {"at": 2, "within": 3, "expect": {"count": "WindowController", "equals": 1}}]})";
    const RunResult shortRun = runScenario(file, cut);
    EXPECT_EQ(shortRun.exitCode, 1);
    EXPECT_NE(shortRun.message.find("before 1 check: steps[2] at 2.00 s"), std::string::npos)
        << shortRun.message;
}

// The placement preview's box cast, counted by colour: the lines are kept and checked whether
// or not a renderer draws them, and a wrong count names what was found.
TEST(RunnerTest, DebugLinesAreCountedByColourWithoutARenderer) {
    const auto boxCast = std::filesystem::path(HOVERWEB_SOURCE_DIR) /
                         "tests/placement/scenarios/preview_box_cast.json";
    const RunResult ok = runScenario(boxCast, quiet("boxcast"));
    EXPECT_EQ(ok.exitCode, 0) << ok.message;

    const auto file = std::filesystem::temp_directory_path() / "hoverweb-debug-lines.json";
    std::ofstream(file) << R"({"scene": ")" HOVERWEB_SOURCE_DIR
                           R"(/assets/scenes/ar_browser.json",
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
