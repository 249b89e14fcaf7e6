// The viewer with a renderer: its picture keys on a headless renderer, and the program in a
// real window on a private X server (Xvfb) started for the test, where `hoverweb view` runs a
// scenario's world for a few frames and closes by itself (skipped without Xvfb), and the
// program's exit codes.
#include "apps/hoverweb/viewer_controls.h"
#include "platform/engine/engine.h"
#include "platform/render/debug_lines.h"
#include "platform/render/gl/gl_renderer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::filesystem::path kScenarios =
    std::filesystem::path(HOVERWEB_SOURCE_DIR) / "tests/apps/hoverweb/scenarios";

std::vector<char*> argv(std::vector<std::string>& args) {
    std::vector<char*> out;
    for (std::string& a : args) out.push_back(a.data());
    out.push_back(nullptr);
    return out;
}

// An Xvfb on a display number it picks itself (-displayfd), stopped on destruction.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                         "-screen",   "0",          "1280x1024x24",
                                         "-nolisten", "tcp"};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const bool spawned =
            posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv(args).data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (!spawned) {
            pid_ = -1;
            ::close(fds[0]);
            return;
        }
        // Xvfb writes its display number once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool started() const { return pid_ > 0; }
    const std::string& display() const { return display_; }  // empty when it did not start

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Runs the program with DISPLAY set; its output goes to `log`. Returns the exit status.
int runProgram(std::vector<std::string> args, const std::string& display,
               const std::filesystem::path& log) {
    std::vector<std::string> env = {"DISPLAY=" + display};
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0) env.push_back(v);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int error =
        posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv(args).data(), argv(env).data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ViewerWindowTest, F3TogglesDebugLinesAndF12SavesTheLastFrame) {
    hw::Engine engine;
    engine.log().setConsole(false);
    engine.screen().setSize(64, 48);
    hw::gl::GlRenderer& renderer = hw::gl::GlRenderer::setUp(engine);
    auto& controls = engine.addService<hw::app::ViewerControls>(engine);
    controls.screenshotFolder = std::filesystem::temp_directory_path() / "hoverweb-viewer-shots";
    std::filesystem::remove_all(controls.screenshotFolder);
    std::filesystem::create_directories(controls.screenshotFolder);
    auto press = [&](hw::KeyCode key) {
        engine.input().queueKey(key, true);
        engine.input().queueKey(key, false);
        engine.step(0.02f);
        engine.step(0.02f);
    };
    press(hw::KeyCode::F3);
    EXPECT_TRUE(renderer.drawDebugLines);
    EXPECT_NE(engine.findService<hw::render::DebugLines>(), nullptr);  // so Debug::drawLine draws
    press(hw::KeyCode::F12);
    press(hw::KeyCode::F12);  // the same second: a second file, not an overwrite
    std::vector<std::filesystem::path> shots;
    for (const auto& e : std::filesystem::directory_iterator(controls.screenshotFolder)) {
        shots.push_back(e.path());
    }
    ASSERT_EQ(shots.size(), 2u);
    for (const auto& shot : shots) {
        EXPECT_EQ(shot.extension(), ".png");
        EXPECT_GT(std::filesystem::file_size(shot), 0u);
    }
    EXPECT_EQ(engine.log().countContaining("Saved screenshot"), 2u);
    press(hw::KeyCode::F3);
    EXPECT_FALSE(renderer.drawDebugLines);
}

TEST(ViewerWindowTest, ViewsAScenarioForSomeFramesAndCloses) {
    VirtualDisplay x;
    if (!x.started()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not report a display";
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / "hoverweb-viewer-window.log";
    // A profile of the test's own, never the user's.
    const std::filesystem::path profile =
        std::filesystem::temp_directory_path() / "hoverweb-viewer-window-profile";
    const int status =
        runProgram({HOVERWEB_PROGRAM, "view", (kScenarios / "place_window.json").string(),
                    "--frames", "30", "--profile", profile.string()},
                   x.display(), log);
    const std::string output = read(log);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("Viewing AR Browser with the sim web backend"), std::string::npos)
        << output;
}

// The program's exit codes for a bad command line and for Chromium asked for and missing,
// each with one line saying what is wrong (docs/SCENARIOS.md lists them all).
TEST(ProgramTest, ExitCodesOfABadCommandLineAndAMissingChromium) {
    const std::filesystem::path log = std::filesystem::temp_directory_path() / "hoverweb-exit.log";
    const std::string scenario = (kScenarios / "place_window.json").string();
    EXPECT_EQ(runProgram({HOVERWEB_PROGRAM, "run", scenario, "--bogus"}, "", log), 2) << read(log);
    for (const char* screen : {"540", "0x1170", "540x1170x3", "9000x100", "wide"}) {
        EXPECT_EQ(runProgram({HOVERWEB_PROGRAM, "run", scenario, "--screen", screen}, "", log), 2)
            << screen;
        EXPECT_EQ(read(log), std::string("error: --screen ") + screen +
                                 ": expected WIDTHxHEIGHT in whole pixels from 1 to 8192, e.g. "
                                 "540x1170\n");
    }

    const char* before = std::getenv("HOVERWEB_CHROMIUM");
    const std::string saved = before ? before : "";
    ::setenv("HOVERWEB_CHROMIUM", "/no/such/chromium", 1);
    const int status =
        runProgram({HOVERWEB_PROGRAM, "run", scenario, "--web", "chromium", "--out",
                    (std::filesystem::temp_directory_path() / "hoverweb-exit").string()},
                   "", log);
    if (before) {
        ::setenv("HOVERWEB_CHROMIUM", saved.c_str(), 1);
    } else {
        ::unsetenv("HOVERWEB_CHROMIUM");
    }
    const std::string output = read(log);
    EXPECT_EQ(status, 3) << output;
    EXPECT_EQ(
        output,
        "error: Chromium executable '/no/such/chromium' (HOVERWEB_CHROMIUM) does not exist or "
        "is not executable\n");
}

}  // namespace
