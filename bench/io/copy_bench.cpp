// Copying a template of 200 objects with 600 components (3 per object, with references
// inside the hierarchy, to an asset-like outside object, vectors and a record), against
// building the same hierarchy by hand in code.

#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/io/instantiate.h"
#include "platform/io/reflection.h"
#include "platform/io/register_module.h"

#include <benchmark/benchmark.h>

namespace {

using namespace hw;

// A plain record held by value inside Painter, so copying a Painter also has to carry a nested
// struct with a string in it.
struct Tint {
    Color color = Color::white();
    std::string name = "tint";
};

// Overrides no callbacks; it only supplies plain values of four kinds: a float, a vector, a
// quaternion and a string.
class Mover : public Behaviour {
public:
    float speed = 1;
    Vec3 axis{0, 1, 0};
    Quat turn{1, 0, 0, 0};
    std::string label = "mover";
};

// Holds the references: parent and mover point inside the tree, outside points at an object that
// is not part of it.
class Linker : public Behaviour {
public:
    Ref<Transform> parent;
    Ref<Mover> mover;
    Ref<SceneObject> outside;
    // Filled only on the nine group objects, each with the Linkers of its 20 leaves; on the root,
    // the leaves and the extras it stays empty.
    std::vector<Ref<Linker>> siblings;
};

class Painter : public Component {
public:
    Tint tint;
    LayerMask mask = kDefaultRaycastLayers;
    int count = 0;
};

// Lists each field by name and member pointer. Both benchmarks pass this function to EngineWith,
// so they run with the same registered types.
void registerBenchTypes(io::Registry& registry) {
    io::registerRecord<Tint>(registry, "BenchTint")
        .field("color", &Tint::color)
        .field("name", &Tint::name);
    io::registerComponent<Mover>(registry, "BenchMover")
        .field("speed", &Mover::speed)
        .field("axis", &Mover::axis)
        .field("turn", &Mover::turn)
        .field("label", &Mover::label);
    io::registerComponent<Linker>(registry, "BenchLinker")
        .field("parent", &Linker::parent)
        .field("mover", &Linker::mover)
        .field("outside", &Linker::outside)
        .field("siblings", &Linker::siblings);
    io::registerComponent<Painter>(registry, "BenchPainter")
        .field("tint", &Painter::tint)
        .field("mask", &Painter::mask)
        .field("count", &Painter::count);
}

// 200 objects: the root, 9 groups of 21 objects (a group object and 20 leaves), 10 more
// leaves under the root; 3 components each.
SceneObject& buildTree(Engine& engine, Scene* inert, SceneObject& outside) {
    // Only the root is created directly in the inert scene; every other object gets there through
    // its parent. With a null inert, all of them go through createObject.
    auto make = [&](const std::string& name, Transform* parent) -> SceneObject& {
        SceneObject& o = inert && !parent ? engine.createObjectIn(*inert, name)
                                          : engine.createObject(name, parent);
        if (inert && parent) o.transform().setParent(parent, false);
        o.transform().setLocalPosition({1, 0, 0});
        auto& m = o.addComponent<Mover>();
        m.speed = 2;
        auto& l = o.addComponent<Linker>();
        // Null for the root, which has no parent.
        l.parent = parent;
        // m was taken before the Linker was added, so this relies on addComponent leaving earlier
        // components in place.
        l.mover = &m;
        l.outside = &outside;
        o.addComponent<Painter>().count = 3;
        return o;
    };
    SceneObject& root = make("Root", nullptr);
    int count = 1;
    for (int g = 0; g < 9; ++g) {
        SceneObject& group = make("Group" + std::to_string(g), &root.transform());
        ++count;
        std::vector<Ref<Linker>> leaves;
        for (int i = 0; i < 20; ++i, ++count) {
            leaves.emplace_back(
                make("Leaf" + std::to_string(i), &group.transform()).getComponent<Linker>());
        }
        // Assigned after the loop because the leaves must exist before the group can refer to
        // them.
        group.getComponent<Linker>()->siblings = leaves;
    }
    // count is 1 + 9 * 21 = 190 here, so this adds Extra190 to Extra199.
    while (count < 200) {
        make("Extra" + std::to_string(count), &root.transform());
        ++count;
    }
    return root;
}

void BM_InstantiateTemplate(benchmark::State& state) {
    io::EngineWith<io::registerModule, registerBenchTypes> engine;
    engine.log().setConsole(false);
    SceneObject& outside = engine.createObject("Outside");
    // Built once, outside the timed loop; each iteration copies this same tree.
    SceneObject& templ = buildTree(engine, &engine.templates(), outside);
    for (auto _ : state) {
        SceneObject& copy = io::instantiate(templ, Vec3(0, 0, 1), math::identity());
        benchmark::DoNotOptimize(&copy);
        // Destroying the copy is untimed, and doing it every iteration keeps copies from piling up
        // in the scene.
        state.PauseTiming();
        engine.destroyImmediate(copy);
        engine.step(0);  // frees the destroyed objects
        state.ResumeTiming();
    }
    // Fixed numbers, not measured: they must follow any change to buildTree.
    state.counters["objects"] = 200;
    state.counters["components"] = 600;
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

// Reference: the same hierarchy built directly in code, live.
void BM_BuildByHand(benchmark::State& state) {
    io::EngineWith<io::registerModule, registerBenchTypes> engine;
    engine.log().setConsole(false);
    SceneObject& outside = engine.createObject("Outside");
    for (auto _ : state) {
        // A null scene makes the root an ordinary live object, and the timing includes building
        // the name strings.
        SceneObject& copy = buildTree(engine, nullptr, outside);
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        engine.destroyImmediate(copy);
        engine.step(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildByHand)->Unit(benchmark::kMicrosecond);

}  // namespace
