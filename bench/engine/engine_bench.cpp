// Cost of one Engine::step with N updating behaviours, of starting and resuming routines, and
// of destroying objects: a subtree in one frame, and everything at engine teardown. The growth
// rows time two sizes in one run and report their ratio: a cost that grows with the scene
// (linear) keeps the ratio near the ratio of the sizes.
#include "platform/engine/engine.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace hw {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

struct Spinner : Behaviour {
    float angle = 0;
    void update() override { angle += engine().time().deltaTime; }
};

// A scene of `count` objects, each with a Spinner, stepped once so that every one has started.
std::unique_ptr<Engine> spinningScene(int count) {
    auto engine = std::make_unique<Engine>();
    engine->log().setConsole(false);
    for (int i = 0; i < count; ++i) {
        engine->createObject("o" + std::to_string(i)).addComponent<Spinner>();
    }
    engine->step(0.016f);
    return engine;
}

void BM_EngineStep(benchmark::State& state) {
    auto engine = spinningScene(int(state.range(0)));
    for (auto _ : state) engine->step(0.016f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineStep)
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// Steps of 10,000 and of 100,000 behaviours in one run: each iteration steps each scene 20
// times and counts the last 19 (the first one after the other scene finds its memory out of
// the caches). ratio = the larger scene's step over the smaller's (budget 12 for ten times
// the behaviours).
void BM_EngineStepGrowth(benchmark::State& state) {
    auto small = spinningScene(10000);
    auto large = spinningScene(100000);
    auto warmSteps = [](Engine& engine) {
        engine.step(0.016f);
        const Clock::time_point t = Clock::now();
        for (int i = 0; i < 19; ++i) engine.step(0.016f);
        return secondsSince(t) / 19;
    };
    double smallTime = 0, largeTime = 0;
    for (auto _ : state) {
        const double smallStep = warmSteps(*small);
        const double largeStep = warmSteps(*large);
        smallTime += smallStep;
        largeTime += largeStep;
        state.SetIterationTime(smallStep + largeStep);
    }
    const double n = double(state.iterations());
    state.counters["us_10k"] = smallTime / n * 1e6;
    state.counters["us_100k"] = largeTime / n * 1e6;
    state.counters["ratio"] = largeTime / smallTime;
}
BENCHMARK(BM_EngineStepGrowth)->Unit(benchmark::kMicrosecond)->UseManualTime();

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

// The mesh the destroyed objects draw, shared by all of them.
const std::unique_ptr<render::Mesh>& cube() {
    static const std::unique_ptr<render::Mesh> mesh = render::Mesh::createBuiltin("cube");
    return mesh;
}

// A behaviour that does nothing per frame and waits in a routine, as many scene scripts do.
struct Waiting : Behaviour {
    void start() override { startRoutine(waitFrames(1000000)); }
};

// An object with a behaviour that waits in a routine once started; every other one also draws
// a cube (a render world member).
SceneObject& waitingObject(Engine& engine, int index, Transform* parent) {
    SceneObject& o = engine.createObject("n" + std::to_string(index), parent);
    o.addComponent<Waiting>();
    if (index % 2 == 0) {
        o.addComponent<render::MeshFilter>().setSharedMesh(cube().get());
        o.addComponent<render::MeshRenderer>();
    }
    return o;
}

// `count` objects under `parent`, ten to a level.
void buildSubtree(Engine& engine, Transform& parent, int count) {
    std::vector<Transform*> level{&parent};
    int made = 0;
    while (made < count) {
        std::vector<Transform*> next;
        for (Transform* p : level) {
            for (int c = 0; c < 10 && made < count; ++c, ++made) {
                next.push_back(&waitingObject(engine, made, p).transform());
            }
        }
        level.swap(next);
    }
}

// The frame that destroys a subtree of `count` objects (destroy, then the step that runs it and
// the render world's lists as the renderer reads them), with a tenth more added in that frame
// (not started yet), in an engine that keeps 1,000 other objects.
double destroySubtreeSeconds(int count) {
    Engine engine;
    engine.log().setConsole(false);
    for (int i = 0; i < 1000; ++i) waitingObject(engine, i, nullptr);
    SceneObject& root = engine.createObject("root");
    buildSubtree(engine, root.transform(), count);
    engine.step(0.016f);
    auto& world = render::RenderWorld::of(engine);
    world.members(render::RenderWorld::Kind::Mesh);
    buildSubtree(engine, root.transform(), count / 10);
    const Clock::time_point t = Clock::now();
    engine.destroy(root);
    engine.step(0.016f);
    benchmark::DoNotOptimize(world.members(render::RenderWorld::Kind::Mesh).size());
    return secondsSince(t);
}

// The destruction of an engine that holds `count` objects: half of them roots, half in one
// subtree.
double teardownSeconds(int count) {
    auto engine = std::make_unique<Engine>();
    engine->log().setConsole(false);
    for (int i = 0; i < count / 2; ++i) waitingObject(*engine, i, nullptr);
    SceneObject& root = engine->createObject("root");
    buildSubtree(*engine, root.transform(), count / 2);
    engine->step(0.016f);
    const Clock::time_point t = Clock::now();
    engine.reset();
    return secondsSince(t);
}

// Both sizes in one iteration; ratio = the 30,000 objects' time over the 10,000's (budget 3.5).
// The sizes take turns at going first: the second build of an iteration finds the heap the
// first one's teardown left, which scatters its objects and slows whatever walks them.
void destroyGrowth(benchmark::State& state, double (*measure)(int)) {
    double smallTime = 0, largeTime = 0;
    bool smallFirst = true;
    for (auto _ : state) {
        const double first = measure(smallFirst ? 10000 : 30000);
        const double second = measure(smallFirst ? 30000 : 10000);
        const double small = smallFirst ? first : second;
        const double large = smallFirst ? second : first;
        smallFirst = !smallFirst;
        smallTime += small;
        largeTime += large;
        state.SetIterationTime(small + large);
    }
    const double n = double(state.iterations());
    state.counters["ms_10k"] = smallTime / n * 1e3;
    state.counters["ms_30k"] = largeTime / n * 1e3;
    state.counters["ratio"] = largeTime / smallTime;
}

void BM_DestroySubtreeGrowth(benchmark::State& state) {
    destroyGrowth(state, destroySubtreeSeconds);
}
BENCHMARK(BM_DestroySubtreeGrowth)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_TeardownGrowth(benchmark::State& state) {
    destroyGrowth(state, teardownSeconds);
}
BENCHMARK(BM_TeardownGrowth)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace hw
