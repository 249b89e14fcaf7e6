// Saving the layout of three windows in the AR browser scene (sim web, simulated room, no
// renderer): the main thread's cost of WindowLayoutKeeper::SaveLayout, which captures the
// windows and hands the layout to the store's writer thread, against 1 ms; and, as the
// reference, the same layout written on the main thread (JSON, write, fsync, rename), which is
// what the writer thread takes off it. Arg 0: the windows stand still; 1: every window moved
// since the last save, so each gets a new anchor.
#include "apps/hoverweb/all_modules.h"
#include "apps/hoverweb/platform_setup.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/io/instantiate.h"
#include "platform/io/scene_file.h"
#include "profile/profile.h"
#include "windows/layout_store.h"
#include "windows/window_controller.h"
#include "windows/window_layout_keeper.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace hw::app {
namespace {

namespace fs = std::filesystem;

struct ThreeWindows {
    ThreeWindows() : profile(profile::Profile::temporary()) {
        const fs::path assets = HOVERWEB_ASSETS_DIR;
        engine.log().setConsole(false);
        engine.screen().setSize(1080, 2340);
        PlatformOptions options;
        options.render = false;
        options.site = assets / "sites/demo.json";
        options.environment = assets / "environments/room.json";
        options.profile = &profile;
        setUpPlatform(engine, options);
        io::loadScene(engine, assets / "scenes/ar_browser.json");
        SceneObject& window = io::loadTemplate(engine, "templates/window.json");
        for (int i = 0; i < 3; ++i) {
            windows[i] = &io::instantiate(window, Vec3(-0.4f + 0.4f * i, 1.4f, 1), Quat(1, 0, 0, 0))
                              .transform();
        }
        for (int i = 0; i < 90; ++i) engine.step(1.0f / 30);  // tracking, windows started
        keeper = engine.findObjectOfType<windows::WindowLayoutKeeper>();
        keeper->saveInterval = 0;  // saved by the benchmark alone
    }
    ~ThreeWindows() { windows::LayoutStore::of(engine)->flush(); }

    profile::Profile profile;  // a throw-away one, removed after the engine
    ProgramEngine engine;
    Transform* windows[3] = {};
    windows::WindowLayoutKeeper* keeper = nullptr;
};

void BM_SaveThreeWindows(benchmark::State& state) {
    ThreeWindows scene;
    const bool moving = state.range(0) == 1;
    if (scene.keeper->captureLayout().windows.size() != 3) {
        state.SkipWithError("the scene did not keep three windows");
        return;
    }
    windows::LayoutStore& store = *windows::LayoutStore::of(scene.engine);
    double mainThread = 0;
    double written = 0;
    int n = 0;
    for (auto _ : state) {
        if (moving) {
            for (Transform* w : scene.windows) w->setPosition(w->position() + Vec3(0, 0, 0.01f));
        }
        const auto start = std::chrono::steady_clock::now();
        scene.keeper->SaveLayout();
        const auto handed = std::chrono::steady_clock::now();
        mainThread += std::chrono::duration<double, std::milli>(handed - start).count();
        store.flush();  // each save on the disk before the next one, as saves seconds apart are
        written +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - handed)
                .count();
        ++n;
    }
    state.counters["main_thread_ms"] = mainThread / n;
    state.counters["writer_thread_ms"] = written / n;
    state.counters["target_ms"] = 1;
}
BENCHMARK(BM_SaveThreeWindows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the same layout written where it was captured.
void BM_SaveThreeWindowsOnTheMainThread(benchmark::State& state) {
    ThreeWindows scene;
    const fs::path file = scene.profile.folder() / "reference.json";
    const fs::path temporary = scene.profile.folder() / "reference.json.tmp";
    for (auto _ : state) {
        const std::string text = scene.keeper->captureLayout().toJson();
        {
            std::ofstream out(temporary, std::ios::trunc);
            out << text;
            out.flush();
        }
        // What the store does besides: flush the file to the disk before the rename.
        if (FILE* f = std::fopen(temporary.c_str(), "r+")) {
            ::fsync(fileno(f));
            std::fclose(f);
        }
        fs::rename(temporary, file);
    }
}
BENCHMARK(BM_SaveThreeWindowsOnTheMainThread)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hw::app
