// Opening a URL hands it to the opener as one argument, never through a shell.
#include "platform/engine/engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace hw {
namespace {

// Replaces the opener command with a small shell script that records its arguments, then opens a
// URL full of shell syntax and reads the record back. The opener runs on its own, so the test has
// to wait for its output.
TEST(ApplicationTest, OpenUrlPassesTheAddressAsOneArgument) {
    Engine engine;
    engine.log().setConsole(false);
    // The process id keeps test runs at the same time apart.
    const auto dir =
        std::filesystem::temp_directory_path() / ("hw-open-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto out = dir / "args.txt";
    // The opener writes each argument on its own line.
    engine.application().opener = {"/bin/sh", "-c", "printf '%s\\n' \"$@\" > \"$0\"", out.string()};
    const std::string url = "https://example.org/a b;$(touch injected)&x=1";
    ASSERT_TRUE(engine.application().openURL(url));
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The shell creates the file before printf writes to it, so its existence alone does not mean
    // the content is there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(out);
    std::string line, all;
    int lines = 0;
    while (std::getline(in, line)) {
        all = line;
        ++lines;
    }
    // printf repeats its format for each argument, so one line means one argument; a URL split at
    // its space would give two.
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(all, url);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "injected"));
    std::filesystem::remove_all(dir);
}

TEST(ApplicationTest, OpenUrlRefusesWhatCouldReadAsAnOption) {
    Engine engine;
    engine.log().setConsole(false);
    // A command that does nothing, so the accepted URL opens no browser.
    engine.application().opener = {"/bin/true"};
    EXPECT_FALSE(engine.application().openURL("--help"));
    EXPECT_FALSE(engine.application().openURL(""));
    EXPECT_FALSE(engine.application().openURL("https://x\n.org"));
    EXPECT_TRUE(engine.application().openURL("https://example.org/"));
}

}  // namespace
}  // namespace hw
