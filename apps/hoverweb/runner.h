#pragma once
// Runs a scenario headless: sets the platform up, loads the scene, feeds the timeline's
// inputs frame by frame, checks its expectations, and writes the results.
//
// Results in the output folder: log.txt (the engine log), trace.jsonl (one line per input
// and per checked expectation), state.json (the final state), every snapshot, and
// video.mp4 on request.

#include "apps/hoverweb/scenario.h"

#include <filesystem>
#include <optional>
#include <string>

namespace hw::app {

// The exit code of a run, view or demo whose profile another program holds.
inline constexpr int kProfileInUseExit = 4;

struct RunOptions {
    std::filesystem::path out = "out";
    std::optional<std::string> web;  // overrides the scenario's "web"
    std::optional<Vec2i> screen;     // overrides the scenario's "screen"
    // Overrides the scenario's duration; a run that ends before a check fails naming the
    // checks it did not reach.
    std::optional<int> frames;
    bool video = false;
    bool progress = false;       // a progress line on stderr
    bool render = true;          // false: no renderer (throughput runs); snapshots are skipped
    bool fallbackToSim = false;  // without Chromium, run "chromium" on the simulated web
    bool stereo = false;         // the scene in stereo, one picture per eye (showInStereo)
    // The profile folder (--profile); none: the scenario's "profile" inside `out`, else a
    // throw-away profile.
    std::optional<std::filesystem::path> profile;
};

struct RunResult {
    // 0: every expectation held; 1: one failed, or the run ended before a check; 2: the
    // scenario file is bad (or its profile folder cannot be made); 3: the platform could not
    // start (a missing program or device, Chromium asked for and not installed); 4: another
    // program holds the profile.
    int exitCode = 0;
    std::string message;
    int frames = 0;
    std::string webBackend;  // the web backend that ran
};

RunResult runScenario(const std::filesystem::path& file, const RunOptions& options);

}  // namespace hw::app
