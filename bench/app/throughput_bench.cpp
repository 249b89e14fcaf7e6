// Headless throughput of the AR browser scene with three windows on the sim web, without
// rendering: frames per second of simulated time.
#include "apps/hoverweb/all_modules.h"
#include "bench/support/ar_browser_bench.h"
#include "platform/engine/engine.h"
#include "platform/io/instantiate.h"

#include <benchmark/benchmark.h>

namespace hw::app {
namespace {

void BM_ArBrowserThreeWindows(benchmark::State& state) {
    app::ProgramEngine engine;
    SceneObject& window = setUpArBrowserBench(engine);
    for (int i = 0; i < 3; ++i) {
        io::instantiate(window, Vec3(-0.8f + 0.8f * i, 1.4f, 1.2f), math::identity());
    }
    for (int i = 0; i < 120; ++i) engine.step(1.0f / 60.0f);  // pages initialised and loaded
    for (auto _ : state) engine.step(1.0f / 60.0f);
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ArBrowserThreeWindows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hw::app
