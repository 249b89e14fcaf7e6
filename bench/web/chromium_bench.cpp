// The Chromium web view backend against a bare DevTools client (bare_client.mjs, Node.js)
// doing the same work in the same run, on pages served from 127.0.0.1 at 1376 x 860:
//
//   BM_PageLoad      load request -> URL change (commit) and -> first frame of the new page
//                    shown in the web view's texture; mean of all loads without the fastest
//                    and slowest tenth (paints come on 60 Hz ticks, so single loads jump by
//                    16.7 ms); ratio = ours / bare (target <= 1.05)
//   BM_FrameRate     frames per second of an animated page; ratio = ours / bare (>= 0.95)
//   BM_ThreeWindows  three web views animating at once: frames per second of the slowest
//                    (target >= 40), and the bare client's with the three windows in one
//                    browser and in three
//   BM_Memory        PSS of the whole process tree (the program and its browsers) with three
//                    web views holding three pages, and the bare client's tree holding the
//                    same three pages in one browser, each a fresh process (this program
//                    run with --hold-pages); ratio = ours / bare (target <= 1.05); also ours
//                    with a browser per web view
//   BM_FrameMessage  parsing one screencast frame message (100 KB of base64) on the protocol
//                    thread: /0 a plain JSON parse, /1 with the image copied out as it stands
//
// The two sides take turns for kRounds rounds and each reports its median round, so a
// machine whose load changes during the run disadvantages neither.
//
// Needs Chromium and node; a benchmark reports an error when either is missing.

#include "../../tests/platform/web/chromium/loopback_server.h"
#include "bench/support/bench_pages.h"
#include "bench/support/process_memory.h"
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/render/texture.h"
#include "platform/web/chromium/browser_process.h"
#include "platform/web/chromium/cdp_message.h"
#include "platform/web/chromium/chromium_backend.h"
#include "platform/web/web_platform.h"
#include "platform/webview/register_module.h"
#include "platform/webview/web_view.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include <unistd.h>

#ifndef HOVERWEB_BARE_CLIENT
#define HOVERWEB_BARE_CLIENT "bench/web/bare_client.mjs"
#endif

namespace hw::web::chromium {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using bench::heldMemory;
using bench::TreeMemory;
using testing::LoopbackServer;

constexpr float kWidthMetres = 1.0584f;  // 1376 x 860 pixels at 1300 pixels per metre
constexpr float kHeightMetres = 0.6615f;
constexpr int kLoads = 40;
constexpr double kSeconds = 3;
constexpr int kRounds = 4;

class BenchSite : public LoopbackServer {
public:
    BenchSite() {
        page("/a", "<!doctype html><body style='margin:0;background:#2060c0'><h1>A</h1>");
        page("/b", "<!doctype html><body style='margin:0;background:#c04020'><h1>B</h1>");
        page("/anim", bench::kAnimatedPage);
    }
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Mean without the lowest and highest tenth.
double trimmedMean(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t cut = v.size() / 10;
    double sum = 0;
    for (std::size_t i = cut; i < v.size() - cut; ++i) sum += v[i];
    return sum / static_cast<double>(v.size() - 2 * cut);
}

void append(std::vector<double>& to, const std::vector<double>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// Runs the bare client; null (and an error on `state`) when it cannot run.
nlohmann::json runBare(benchmark::State& state, const std::string& args) {
    std::string chromium;
    try {
        chromium = findChromium().string();
    } catch (const BrowserLaunchError& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
    const std::string command =
        "node " HOVERWEB_BARE_CLIENT " --chromium " + chromium + " " + args + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    const int status = pipe ? ::pclose(pipe) : -1;
    nlohmann::json result = nlohmann::json::parse(out, nullptr, false);
    if (status != 0 || !result.is_object()) {
        state.SkipWithError(("the bare client failed (is node installed?): " + command).c_str());
        return nullptr;
    }
    return result;
}

std::vector<double> numbers(const nlohmann::json& j) {
    return j.is_array() ? j.get<std::vector<double>>() : std::vector<double>{};
}

// An engine with the Chromium backend, stepped continuously so that no frame interval of the
// application hides how long a delivery takes.
struct Stack {
    explicit Stack(ChromiumSettings settings = {}) {
        engine.log().setConsole(false);
        installWebPlatform(engine, std::make_unique<ChromiumBackend>(std::move(settings)));
    }
    template <class Pred>
    bool stepUntil(Pred done, std::chrono::milliseconds timeout = 20s) {
        const auto deadline = Clock::now() + timeout;
        while (!done()) {
            if (Clock::now() > deadline) return false;
            engine.step(1.0f / 60);
            std::this_thread::sleep_for(100us);
        }
        return true;
    }
    webview::WebView& view() {
        webview::WebView& v = webview::WebView::instantiate(engine, kWidthMetres, kHeightMetres);
        stepUntil([&] { return v.isInitialized(); });
        return v;
    }
    // Opens `windows` web views on `url` and counts the frames per second each one's texture
    // shows.
    std::vector<double> animate(int windows, const std::string& url) {
        std::vector<webview::WebView*> views;
        for (int i = 0; i < windows; ++i) views.push_back(&view());
        for (webview::WebView* v : views) v->loadUrl(url);
        stepUntil([&] {
            return std::all_of(views.begin(), views.end(),
                               [&](webview::WebView* v) { return v->url() == url; });
        });
        stepUntil([] { return false; }, 500ms);  // the first frames come in a burst
        std::vector<std::uint64_t> start;
        for (webview::WebView* v : views) start.push_back(v->texture().version());
        const auto began = Clock::now();
        stepUntil([&] { return Clock::now() - began >= std::chrono::duration<double>(kSeconds); },
                  10s);
        std::vector<double> fps;
        for (std::size_t i = 0; i < views.size(); ++i) {
            fps.push_back((views[i]->texture().version() - start[i]) / kSeconds);
        }
        return fps;
    }
    io::EngineWith<webview::registerModule> engine;
};

void BM_PageLoad(benchmark::State& state) {
    BenchSite site;
    for (auto _ : state) {
        std::vector<double> bareCommit, bareFrame, commit, frame;
        for (int round = 0; round < kRounds; ++round) {
            const nlohmann::json bare =
                runBare(state, "--url " + site.url("/a") + " --url2 " + site.url("/b") +
                                   " --loads " + std::to_string(kLoads));
            if (bare.is_null()) return;
            append(bareCommit, numbers(bare["commitMs"]));
            append(bareFrame, numbers(bare["frameMs"]));

            Stack stack;
            webview::WebView& view = stack.view();
            for (int i = 0; i < kLoads; ++i) {
                const std::string url = site.url(i % 2 ? "/b" : "/a");
                const std::uint64_t version = view.texture().version();
                const auto started = Clock::now();
                view.loadUrl(url);
                stack.stepUntil([&] { return view.url() == url; });
                commit.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - started).count());
                stack.stepUntil([&] { return view.texture().version() != version; });
                frame.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - started).count());
            }
        }
        state.counters["commit_ms"] = trimmedMean(commit);
        state.counters["commit_bare_ms"] = trimmedMean(bareCommit);
        state.counters["frame_ms"] = trimmedMean(frame);
        state.counters["frame_bare_ms"] = trimmedMean(bareFrame);
        state.counters["load_ratio"] = trimmedMean(frame) / trimmedMean(bareFrame);
    }
}
BENCHMARK(BM_PageLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameRate(benchmark::State& state) {
    BenchSite site;
    for (auto _ : state) {
        std::vector<double> bareFps, fps;
        for (int round = 0; round < kRounds; ++round) {
            const nlohmann::json bare =
                runBare(state, "--url " + site.url("/anim") + " --seconds " +
                                   std::to_string(static_cast<int>(kSeconds)));
            if (bare.is_null()) return;
            bareFps.push_back(median(numbers(bare["fps"])));

            fps.push_back(Stack().animate(1, site.url("/anim"))[0]);
        }
        state.counters["fps"] = median(fps);
        state.counters["fps_bare"] = median(bareFps);
        state.counters["fps_ratio"] = median(fps) / median(bareFps);
    }
}
BENCHMARK(BM_FrameRate)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThreeWindows(benchmark::State& state) {
    BenchSite site;
    auto slowest = [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
    };
    for (auto _ : state) {
        const std::string args = "--url " + site.url("/anim") + " --windows 3 --seconds " +
                                 std::to_string(static_cast<int>(kSeconds));
        std::vector<double> bareOne, bareThree, ours, oursMean;
        double browsers = 0;
        for (int round = 0; round < kRounds; ++round) {
            const nlohmann::json one = runBare(state, args + " --browsers 1");
            const nlohmann::json three = runBare(state, args + " --browsers 3");
            if (one.is_null() || three.is_null()) return;
            bareOne.push_back(slowest(numbers(one["fps"])));
            bareThree.push_back(slowest(numbers(three["fps"])));

            Stack stack;
            const std::vector<double> fps = stack.animate(3, site.url("/anim"));
            ours.push_back(slowest(fps));
            oursMean.push_back((fps[0] + fps[1] + fps[2]) / 3);
            browsers = static_cast<double>(
                dynamic_cast<ChromiumBackend&>(stack.engine.service<WebPlatform>().backend())
                    .browserPids()
                    .size());
        }
        state.counters["fps_slowest"] = median(ours);
        state.counters["fps_mean"] = median(oursMean);
        state.counters["fps_bare_1_browser"] = median(bareOne);
        state.counters["fps_bare_3_browsers"] = median(bareThree);
        state.counters["browsers"] = browsers;
    }
}
BENCHMARK(BM_ThreeWindows)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kHoldSeconds = 4;

// This program run with --hold-pages: three web views on `urls`, with `pagesPerBrowser`;
// once they are loaded it prints {"holding":PID} and holds them for kHoldSeconds, as the bare
// client does with --pages. A process of its own, so that what earlier benchmarks left in
// this one's heap is not counted.
int holdPages(int pagesPerBrowser, const std::string& urlList) {
    std::vector<std::string> urls;
    for (std::size_t at = 0; at <= urlList.size();) {
        const std::size_t comma = std::min(urlList.find(',', at), urlList.size());
        urls.push_back(urlList.substr(at, comma - at));
        at = comma + 1;
    }
    ChromiumSettings settings;
    settings.pagesPerBrowser = pagesPerBrowser;
    Stack stack(std::move(settings));
    std::vector<webview::WebView*> views;
    for (std::size_t i = 0; i < urls.size(); ++i) views.push_back(&stack.view());
    for (std::size_t i = 0; i < urls.size(); ++i) views[i]->loadUrl(urls[i]);
    const bool loaded = stack.stepUntil([&] {
        for (std::size_t i = 0; i < urls.size(); ++i) {
            if (views[i]->url() != urls[i]) return false;
        }
        return true;
    });
    if (!loaded) return 1;
    std::printf("{\"holding\":%d}\n", static_cast<int>(::getpid()));
    std::fflush(stdout);
    stack.stepUntil([] { return false; }, std::chrono::seconds(kHoldSeconds));
    return 0;
}

void BM_Memory(benchmark::State& state) {
    BenchSite site;
    const std::string urls = site.url("/a") + "," + site.url("/b") + "," + site.url("/anim");
    std::string chromium;
    try {
        chromium = findChromium().string();
    } catch (const BrowserLaunchError& e) {
        state.SkipWithError(e.what());
        return;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string bareCommand = "node " HOVERWEB_BARE_CLIENT " --chromium " + chromium +
                                    " --pages " + urls + " --hold " + std::to_string(kHoldSeconds) +
                                    " 2>/dev/null";
    // 0: every web view in one browser (the default); 1: a browser per web view.
    auto oursCommand = [&](int pagesPerBrowser) {
        return self + " --hold-pages " + std::to_string(pagesPerBrowser) + " " + urls +
               " 2>/dev/null";
    };
    for (auto _ : state) {
        std::vector<TreeMemory> bare, ours, apart;
        for (int round = 0; round < kRounds; ++round) {
            const auto b = heldMemory(bareCommand);
            const auto o = heldMemory(oursCommand(0));
            const auto a = heldMemory(oursCommand(1));
            if (!b || !o || !a) {
                state.SkipWithError(
                    ("a holding process failed (is node installed?): " + bareCommand).c_str());
                return;
            }
            bare.push_back(*b);
            ours.push_back(*o);
            apart.push_back(*a);
        }
        auto med = [](const std::vector<TreeMemory>& v, double TreeMemory::*field) {
            std::vector<double> values;
            for (const TreeMemory& m : v) values.push_back(m.*field);
            return median(values);
        };
        state.counters["pss_mib"] = med(ours, &TreeMemory::pss);
        state.counters["pss_bare_mib"] = med(bare, &TreeMemory::pss);
        state.counters["pss_ratio"] = med(ours, &TreeMemory::pss) / med(bare, &TreeMemory::pss);
        state.counters["anon_mib"] = med(ours, &TreeMemory::anonymous);
        state.counters["anon_bare_mib"] = med(bare, &TreeMemory::anonymous);
        state.counters["pss_program_mib"] = med(ours, &TreeMemory::rootPss);
        state.counters["pss_bare_program_mib"] = med(bare, &TreeMemory::rootPss);
        state.counters["pss_3_browsers_mib"] = med(apart, &TreeMemory::pss);
        state.counters["anon_3_browsers_mib"] = med(apart, &TreeMemory::anonymous);
    }
}
BENCHMARK(BM_Memory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameMessage(benchmark::State& state) {
    std::string image(100 * 1024, 'A');
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = "ABCDEFGHabcdefgh0123456789+/"[i % 28];
    const std::string text = nlohmann::json{
        {"method", "Page.screencastFrame"},
        {"params",
         {{"data", image},
          {"metadata", {{"deviceWidth", 1376}, {"deviceHeight", 860}}},
          {"sessionId", 7}}},
        {"sessionId",
         "ABCDEF0123456789"}}.dump();
    for (auto _ : state) {
        nlohmann::json message =
            state.range(0) ? parseCdpMessage(text) : nlohmann::json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(message);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FrameMessage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hw::web::chromium

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "--hold-pages") {
        return hw::web::chromium::holdPages(std::atoi(argv[2]), argv[3]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
