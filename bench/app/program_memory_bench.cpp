// The whole program's memory against a bare DevTools client (bench/web/bare_client.mjs): the
// AR browser as it runs on a phone (GL renderer on llvmpipe, the scene, the on-screen
// keyboard's page) with three windows on an animated page, held after their pages show, and
// the bare client holding the same pages and the keyboard page, each a fresh process. PSS of
// the whole process tree: ratio = ours / bare (budget 1.15), and the program's own process
// (budget 100 MiB).
//
// Needs Chromium and node; the benchmark reports an error when either is missing.

#include "../../tests/platform/web/chromium/loopback_server.h"
#include "bench/support/bench_pages.h"
#include "bench/support/phone_session.h"
#include "bench/support/process_memory.h"
#include "placement/place_object_front_camera.h"
#include "platform/ui/button.h"
#include "platform/ui/button_click.h"
#include "platform/web/chromium/browser_process.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace hw::app {
namespace {

constexpr int kRounds = 3;
constexpr int kHoldSeconds = 5;

// The program with three windows on `url`: once each shows its page it prints
// {"holding":PID} and goes on drawing for kHoldSeconds.
int holdProgram(const std::string& url) {
    PhoneSession s(true);
    auto* placer = placement::PlaceObjectFrontCamera::Instance();
    placer->m_PlacedTemplate->getComponent<windows::WindowController>()->initialUrl = url;
    s.look({0, 0, 1.5f});
    s.frames(60);
    for (const Vec3& at : {Vec3(0, 1.45f, 2), Vec3(1.4f, 1.45f, 1.2f), Vec3(-1.4f, 1.45f, 1.2f)}) {
        if (!s.windows().empty()) {
            s.windows().front()->addButton->buttonClick->press();
            s.frames(5);
        }
        s.look(at);
        const bool allowed = s.framesUntil([&] {
            return placer->currentState == placement::PlaceObjectFrontCamera::State::Preview &&
                   placer->placementAllowed();
        });
        s.frames(10);
        if (!allowed || !s.place()) {
            std::fprintf(stderr, "window %zu could not be placed\n", s.windows().size() + 1);
            return 1;
        }
        for (windows::WindowController* w : s.windows()) s.untilPageShows(*w);
        s.frames(30);
    }
    std::printf("{\"holding\":%d}\n", static_cast<int>(::getpid()));
    std::fflush(stdout);
    const Clock::time_point start = Clock::now();
    while (msSince(start) < kHoldSeconds * 1000.0) s.frame();
    return 0;
}

void BM_ProgramMemory(benchmark::State& state) {
    std::string chromium;
    try {
        chromium = web::chromium::findChromium().string();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    web::chromium::testing::LoopbackServer site;
    site.page("/anim", bench::kAnimatedPage);
    const std::string page = site.url("/anim");
    const std::string keyboard =
        "file://" +
        (std::filesystem::path(HOVERWEB_ASSETS_DIR) / "keyboard/keyboard.html").string();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string ourCommand = self + " --hold-program " + page + " 2>/dev/null";
    const std::string bareCommand = "node " HOVERWEB_BARE_CLIENT " --chromium " + chromium +
                                    " --pages " + page + "," + page + "," + page + "," + keyboard +
                                    " --hold " + std::to_string(kHoldSeconds) + " 2>/dev/null";
    for (auto _ : state) {
        std::vector<double> ours, bare, program;
        for (int round = 0; round < kRounds; ++round) {
            const auto b = bench::heldMemory(bareCommand);
            const auto o = bench::heldMemory(ourCommand);
            if (!b || !o) {
                state.SkipWithError(("a holding process failed: " + ourCommand).c_str());
                return;
            }
            bare.push_back(b->pss);
            ours.push_back(o->pss);
            program.push_back(o->rootPss);
        }
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        state.counters["pss_mib"] = median(ours);
        state.counters["pss_bare_mib"] = median(bare);
        state.counters["pss_ratio"] = median(ours) / median(bare);
        state.counters["pss_program_mib"] = median(program);
        state.counters["budget_ratio"] = 1.15;
        state.counters["budget_program_mib"] = 100;
    }
}
BENCHMARK(BM_ProgramMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hw::app

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--hold-program") {
        return hw::app::holdProgram(argv[2]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
