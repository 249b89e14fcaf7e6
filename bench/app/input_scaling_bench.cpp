// How loaders and per-frame work grow with the size of their input, at the sizes hostile or
// generated files reach: a site map of up to 100,000 pages (its duplicate check), a plane
// boundary of up to 50,000 corners (its crossing test), a room of up to 100,000 planes found,
// drawn-for and torn down by the AR session, and up to 10,000 box colliders on one body
// (attached, synced, destroyed). Each reports its complexity against n, which should stay
// near-linear (each of these was quadratic once: 10.8 s, 5.8 s, and past 60 s for the last
// two).
#include "apps/hoverweb/all_modules.h"
#include "platform/ar/ar_camera_manager.h"
#include "platform/ar/ar_plane_manager.h"
#include "platform/ar/ar_session.h"
#include "platform/ar/ar_session_origin.h"
#include "platform/ar/ar_tracker.h"
#include "platform/ar/environment.h"
#include "platform/ar/plane_geometry.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/json_reader.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/web/sim/site_map.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace hw {
namespace {

void BM_SiteMapPages(benchmark::State& state) {
    std::string text = R"({"pages": [)";
    for (int i = 0; i < state.range(0); ++i) {
        text += std::string(i ? "," : "") + R"({"url": "https://site.example/page)" +
                std::to_string(i) + R"(", "title": "Page"})";
    }
    text += "]}";
    const io::JsonReader file = io::JsonReader::parse(text, "site.json");
    for (auto _ : state) benchmark::DoNotOptimize(web::sim::SiteMap::parse(file));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SiteMapPages)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_BoundaryCrossingTest(benchmark::State& state) {
    std::vector<Vec2> circle;
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        const float angle = 6.2831853f * float(i) / float(n);
        circle.emplace_back(std::cos(angle), std::sin(angle));
    }
    for (auto _ : state) benchmark::DoNotOptimize(ar::polygonSelfIntersects(circle));
    state.SetComplexityN(n);
}
BENCHMARK(BM_BoundaryCrossingTest)
    ->RangeMultiplier(5)
    ->Range(2000, 50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A session finds n small planes in one frame, runs five more frames and is torn down.
void BM_PlanesFoundAndTornDown(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    std::string text = R"({"planes": [)";
    for (int i = 0; i < n; ++i) {
        text += std::string(i ? "," : "") + R"({"position": [)" + std::to_string(i % 300) +
                ", 0, " + std::to_string(i / 300) +
                R"(], "boundary": [[-0.2, -0.2], [0.2, -0.2], [0.2, 0.2], [-0.2, 0.2]],
                    "detect": {"at": 0}})";
    }
    text += "]}";
    const ar::Environment room = ar::Environment::parse(io::JsonReader::parse(text, "room.json"));
    for (auto _ : state) {
        app::ProgramEngine engine;
        engine.log().setConsole(false);
        ar::installSimulatedTracker(engine, room);
        SceneObject& rig = engine.createObject("AR Session Origin");
        auto& origin = rig.addComponent<ar::ARSessionOrigin>();
        SceneObject& camera = engine.createObject("AR Camera", &rig.transform());
        camera.setTag("MainCamera");
        origin.camera = Ref<Camera>(&camera.addComponent<Camera>());
        camera.addComponent<ar::ARCameraManager>();
        auto& planes = rig.addComponent<ar::ARPlaneManager>();
        engine.createObject("AR Session").addComponent<ar::ARSession>();
        for (int f = 0; f < 6; ++f) engine.step(1.0f / 60);
        if (planes.trackables().count() != static_cast<std::size_t>(n)) {
            state.SkipWithError("the planes were not all found");
        }
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_PlanesFoundAndTornDown)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();

// n box colliders added to one object with a body, synced once, and destroyed with it.
void BM_BoxCollidersOnOneBody(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        app::ProgramEngine engine;
        engine.log().setConsole(false);
        physics::PhysicsWorld& world = physics::PhysicsWorld::setUp(engine);
        SceneObject& object = engine.createObject("Boxes");
        object.addComponent<physics::Rigidbody>();
        for (int i = 0; i < n; ++i) {
            object.addComponent<physics::BoxCollider>().setCenter({0.01f * float(i), 0, 0});
        }
        world.syncTransforms();
        engine.destroyImmediate(object);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_BoxCollidersOnOneBody)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace hw
