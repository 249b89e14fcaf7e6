// Cost of drawing a box cast (32 debug lines), and the heap allocations per call once the
// engine's debug-line list has grown: the target is none (boxes are stack values).
#include "diagnostics/extension_debug.h"

#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/render/debug_lines.h"
#include "platform/render/register_module.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Out of line, so the compiler does not pair the malloc inside with a free elsewhere.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace hw::diagnostics {
namespace {

void BM_DrawBoxCastBox(benchmark::State& state) {
    io::EngineWith<render::registerModule> engine;
    engine.log().setConsole(false);
    render::DebugLines& lines = render::DebugLines::setUp(engine);
    const Quat rotation = math::euler(10, 20, 30);
    // One frame's worth of casts grows the list once; later frames reuse it.
    constexpr int kCastsPerFrame = 64;
    auto frame = [&] {
        for (int i = 0; i < kCastsPerFrame; ++i) {
            ExtensionDebug::DrawBoxCastBox(Vec3(0, 1, 0), Vec3(0.25f, 0.15f, 0.05f), rotation,
                                           Vec3(0, 0, 1), 2.5f, Color::red());
        }
        benchmark::DoNotOptimize(lines.size());
        lines.shutdown();  // forget the frame's lines, keeping the list's storage
    };
    frame();
    const long before = allocations.load();
    for (auto _ : state) frame();
    const double calls = static_cast<double>(state.iterations()) * kCastsPerFrame;
    state.counters["allocations_per_call"] =
        static_cast<double>(allocations.load() - before) / calls;
    state.SetItemsProcessed(state.iterations() * kCastsPerFrame);
}
BENCHMARK(BM_DrawBoxCastBox)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hw::diagnostics
