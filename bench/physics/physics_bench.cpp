// Ray and box casts against 10 / 1,000 / 10,000 colliders, and syncing 1,000 colliders moved
// in one frame. The colliders (unit boxes and spheres) are scattered through a cube whose
// volume grows with their count (one per 16 m^3), so the density along a cast stays the same
// and what grows is the search. Casts are infinite, from points inside the cube; the Aimed
// ones each start 1.5 m from a collider's centre and point at it, as a pointer aimed at
// something close does (the cost should barely grow with the scene).
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/register_module.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace hw {
namespace {

struct Scene {
    io::EngineWith<physics::registerModule> engine;
    physics::PhysicsWorld& world = physics::PhysicsWorld::setUp(engine);
    std::vector<Transform*> objects;
    std::vector<Ray> rays;
    std::vector<Ray> aimed;
    float side;

    explicit Scene(int count) : side(2.52f * std::cbrt(static_cast<float>(count))) {
        engine.log().setConsole(false);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> pos(-side / 2, side / 2);
        std::normal_distribution<float> dir(0, 1);
        for (int i = 0; i < count; ++i) {
            SceneObject& o = engine.createObject("c" + std::to_string(i));
            o.transform().setPosition({pos(rng), pos(rng), pos(rng)});
            if (i % 2) {
                o.addComponent<physics::BoxCollider>();
            } else {
                o.addComponent<physics::SphereCollider>();
            }
            objects.push_back(&o.transform());
        }
        for (int i = 0; i < 256; ++i) {
            rays.push_back({{pos(rng), pos(rng), pos(rng)},
                            glm::normalize(Vec3(dir(rng), dir(rng), dir(rng)))});
        }
        std::uniform_int_distribution<int> pick(0, count - 1);
        for (int i = 0; i < 256; ++i) {
            const Vec3 d = glm::normalize(Vec3(dir(rng), dir(rng), dir(rng)));
            aimed.push_back(
                {objects[static_cast<std::size_t>(pick(rng))]->position() - d * 1.5f, d});
        }
        world.syncTransforms();
    }

    // Moves the first 1,000 colliders to new places on a circle through the cube.
    void moveThousand(float t) {
        for (int i = 0; i < 1000; ++i) {
            objects[static_cast<std::size_t>(i)]->setPosition(
                {std::sin(t + i) * side / 2, 0, std::cos(t + i) * side / 2});
        }
    }
};

std::vector<Ray> Scene::*castsOf(benchmark::State& state) {
    return state.range(1) ? &Scene::aimed : &Scene::rays;
}

void BM_Raycast(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    const std::vector<Ray>& rays = scene.*castsOf(state);
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto hit = scene.world.raycast(rays[i++ % rays.size()]);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit share"] = static_cast<double>(hits) / state.iterations();
}

void BM_BoxCast(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    const std::vector<Ray>& rays = scene.*castsOf(state);
    const Vec3 half(0.5f, 0.5f, 0.05f);
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ % rays.size()];
        auto hit =
            scene.world.boxCast(r.origin, half, r.direction, math::lookRotation(r.direction));
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit share"] = static_cast<double>(hits) / state.iterations();
}

// Arguments: collider count, and 0 for casts from random points, 1 for aimed casts.
void castScenes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"colliders", "aimed"})->Unit(benchmark::kMicrosecond);
    for (int aimed : {0, 1}) {
        for (int count : {10, 1000, 10000}) b->Args({count, aimed});
    }
}
BENCHMARK(BM_Raycast)->Apply(castScenes);
BENCHMARK(BM_BoxCast)->Apply(castScenes);

// Moving 1,000 transforms alone: the reference for the sync below.
void BM_Move1000(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    float t = 0;
    for (auto _ : state) scene.moveThousand(t += 0.01f);
}
BENCHMARK(BM_Move1000)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same moves, then the sync that brings Bullet up to date (as a fixed step or the next
// query does).
void BM_MoveAndSync1000(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    float t = 0;
    for (auto _ : state) {
        scene.moveThousand(t += 0.01f);
        scene.world.syncTransforms();
    }
}
BENCHMARK(BM_MoveAndSync1000)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hw
