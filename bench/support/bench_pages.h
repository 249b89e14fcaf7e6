#pragma once
// Pages the benchmarks load in Chromium.

namespace hw::bench {

// A 1376 x 860 canvas repainted in a new colour with its frame number on every animation frame.
inline constexpr const char* kAnimatedPage =
    "<!doctype html><body style='margin:0'><canvas id=c width=1376 height=860>"
    "</canvas><script>const g = c.getContext('2d'); let t = 0;"
    "function draw() { t++; g.fillStyle = `hsl(${t % 360},70%,50%)`;"
    "g.fillRect(0, 0, 1376, 860); g.fillStyle = '#fff'; g.font = '80px sans-serif';"
    "g.fillText('frame ' + t, 100, 400); requestAnimationFrame(draw); }"
    "draw();</script>";

}  // namespace hw::bench
