#pragma once
// The monkey: random input on the AR browser scene, with the program's promises checked after
// every frame.
//
// A run sets the platform up as `hoverweb run` does (simulated room, sim web or Chromium, no
// renderer), loads assets/scenes/ar_browser.json and, frame after frame, gives what a careless
// user and a broken device might: taps anywhere, presses of every visible button, slider drags,
// taps on pages (the keyboard's too), touches with odd phases and fingers, typed text with
// non-ASCII and control characters, named and raw keys, mouse, scroll and camera moves and
// jumps (some to the edge of the float range). The seed fixes every choice, so a run can be
// repeated; the inputs can also be recorded as a scenario for `hoverweb run`, which replays
// them to the same final state. On Chromium the frames keep to the wall clock, as they do in
// `hoverweb run`, so pages have the time to load that a person would give them.
//
// Checked after every frame: at most 3 windows, every transform finite, the object count
// bounded (what 3 windows and the keyboard take, and no more), and no error line in the log.
// A crash ends the process, so under the sanitizers it is found too. The run stops at the
// first broken promise.
//
// Main thread; one run at a time per thread.

#include "platform/io/json_reader.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hw::app {

struct MonkeyOptions {
    std::uint64_t seed = 1;
    int frames = 1000;
    float fps = 30;
    std::string web = "sim";  // or "chromium"
    bool record = false;      // keep the inputs as a scenario (MonkeyReport::scenario)
};

struct MonkeyReport {
    int frames = 0;                     // frames run
    std::map<std::string, int> inputs;  // inputs given, by kind
    int mostWindows = 0;
    std::size_t fewestObjects = 0;
    std::size_t mostObjects = 0;
    // "frame N: what broke"; empty when every promise held.
    std::vector<std::string> violations;
    // With MonkeyOptions::record: a scenario file replaying the run's inputs; `hoverweb run`
    // of it ends in the same state.
    io::Json scenario;
    // The live scenes after the last frame, as `hoverweb run` writes them ("scenes" of its
    // state.json).
    io::Json finalState;
};

MonkeyReport runMonkey(const MonkeyOptions& options);

}  // namespace hw::app
