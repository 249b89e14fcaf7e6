// One processing step of the gaze input module over the AR browser scene with three windows
// and 1,000 extra colliders, the gaze resting on a window's back button (a UI hit that passes
// the distance filter, the reticle told, the selection kept). Target: at most 50 µs.
#include "apps/hoverweb/all_modules.h"
#include "apps/hoverweb/input_modules.h"
#include "bench/support/ar_browser_bench.h"
#include "gaze/nvr_gaze_input_module.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/instantiate.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/ui/rect_transform.h"

#include <benchmark/benchmark.h>

#include <random>

namespace hw::app {
namespace {

void BM_GazeStepArBrowser(benchmark::State& state) {
    app::ProgramEngine engine;
    SceneObject& window = setUpArBrowserBench(engine);
    std::vector<SceneObject*> windows;
    for (int i = 0; i < 3; ++i) {
        windows.push_back(
            &io::instantiate(window, Vec3(-1.2f + 1.2f * i, 1.4f, 1.2f), math::identity()));
    }
    // Colliders all over the room, some of them along the gaze ray behind the window.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-4, 4), height(0, 3), depth(1.5f, 8);
    for (int i = 0; i < 1000; ++i) {
        SceneObject& o = engine.createObject("Extra " + std::to_string(i));
        o.transform().setPosition({across(random), height(random), depth(random)});
        o.addComponent<physics::BoxCollider>().setSize(Vec3(0.2f));
    }
    switchInputModule(engine, InputMode::Gaze);
    for (int i = 0; i < 120; ++i) engine.step(1.0f / 60.0f);  // pages initialised and loaded

    // Look at the middle window's back button.
    Camera* camera = Camera::main();
    Transform* back = windows[1]->transform().find("Canvas/Top Bar/Back");
    if (!camera || !back) {
        state.SkipWithError("the scene has no main camera or the window no back button");
        return;
    }
    const auto corners = back->gameObject().getComponent<ui::RectTransform>()->worldCorners();
    camera->transform().setRotation(
        math::lookRotation((corners[0] + corners[2]) * 0.5f - camera->transform().position()));
    engine.step(1.0f / 60.0f);
    auto* module = engine.findObjectOfType<gaze::NvrGazeInputModule>();
    module->process();
    if (!module->interactiveObjectWithinDistance) {
        state.SkipWithError("the gaze does not rest on the back button");
        return;
    }
    for (auto _ : state) module->process();
}
BENCHMARK(BM_GazeStepArBrowser)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hw::app
