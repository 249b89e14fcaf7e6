#pragma once
// Runs this program once more as a child process, for scenarios that check what a second
// start does while the first runs (a profile already in use). The child is this very
// executable (/proc/self/exe) with the given arguments, no shell in between; it reads nothing
// and its standard output and error are taken together. It starts in `folder` (a scenario's
// own folder, so relative paths in its arguments mean what they mean in the scenario).
//
// Main thread; blocks until the child ends or the time-out passes (then the child is killed).

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace hw::app {

struct ProgramResult {
    // The exit code; -1 when it was killed (by the time-out or a signal) or could not start.
    int exitCode = -1;
    std::string output;  // standard output and error, at most kMaxOutput bytes
    std::string error;   // why it could not run or was killed; empty otherwise
};

inline constexpr std::size_t kMaxProgramOutput = 64 * 1024;

ProgramResult runThisProgram(const std::vector<std::string>& args,
                             const std::filesystem::path& folder,
                             std::chrono::seconds timeout = std::chrono::seconds(60));

}  // namespace hw::app
