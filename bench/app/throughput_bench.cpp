// Headless throughput of the AR browser scene with three windows on the sim web, without
// rendering: frames per second of simulated time.
#include "apps/hoverweb/platform_setup.h"
#include "platform/engine/engine.h"
#include "platform/io/instantiate.h"
#include "platform/io/scene_file.h"

#include <benchmark/benchmark.h>

namespace hw::app {
namespace {

const std::filesystem::path kAssets = HOVERWEB_ASSETS_DIR;

void BM_ArBrowserThreeWindows(benchmark::State& state) {
    Engine engine;
    engine.log().setConsole(false);
    engine.screen().setSize(1080, 2340);
    PlatformOptions options;
    options.render = false;
    options.site = kAssets / "sites/demo.json";
    options.environment = kAssets / "environments/room.json";
    setUpPlatform(engine, options);
    io::loadScene(engine, kAssets / "scenes/ar_browser.json");
    SceneObject& window = io::loadTemplate(engine, "templates/window.json");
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
