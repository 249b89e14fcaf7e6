// Cost of one Engine::step with N updating behaviours, and of starting and resuming routines.
#include "platform/engine/engine.h"

#include <benchmark/benchmark.h>

namespace hw {
namespace {

struct Spinner : Behaviour {
    float angle = 0;
    void update() override { angle += engine().time().deltaTime; }
};

void BM_EngineStep(benchmark::State& state) {
    Engine engine;
    engine.log().setConsole(false);
    for (int i = 0; i < state.range(0); ++i) {
        engine.createObject("o" + std::to_string(i)).addComponent<Spinner>();
    }
    engine.step(0.016f);
    for (auto _ : state) engine.step(0.016f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineStep)->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

Routine waitFrames(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
}

// Starts 10,000 routines, then steps until all of them resumed three times and finished.
void BM_Routines10k(benchmark::State& state) {
    Engine engine;
    engine.log().setConsole(false);
    auto& host = engine.createObject("host").addComponent<Spinner>();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) host.startRoutine(waitFrames(3));
        for (int f = 0; f < 4; ++f) engine.step(0.016f);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Routines10k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hw
