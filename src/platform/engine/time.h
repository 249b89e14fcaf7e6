#pragma once
// Frame time, written by the engine in frame step 1.

#include <cstdint>

namespace hw {

// Waits and delays are met within this much, so float frame times that add up to 0.4999999 s
// still count as the 0.5 s they were meant to be.
inline constexpr double kTimeTolerance = 1e-5;

struct Time {
    float deltaTime = 0;          // this frame's dt x timeScale, seconds
    float unscaledDeltaTime = 0;  // this frame's dt
    double time = 0;              // scaled seconds since the engine started
    double unscaledTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;  // physics step
    // Largest scaled time one frame may add to the fixed-step accumulator.
    float maximumDeltaTime = 1.0f / 3.0f;
    double fixedTime = 0;
    std::uint64_t frameCount = 0;  // frames started so far (1 in the first frame)
};

}  // namespace hw
