// hoverweb: runs the AR browser's scenes headless or shows them in a window.
#include "apps/hoverweb/runner.h"
#include "apps/hoverweb/viewer.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <iostream>

namespace {

// A rotating object logs its heading once a second: the smallest scene that shows the
// engine's frame loop, routines and log working together.
struct Heading : hw::Behaviour {
    void start() override { startRoutine(report()); }
    void update() override { transform().rotate({0, 1, 0}, 90 * engine().time().deltaTime); }
    hw::Routine report() {
        for (;;) {
            co_await hw::Seconds{1.0};
            hw::Debug::log("heading " + hw::math::toString(transform().forward()));
        }
    }
};

int runDemo(int frames) {
    hw::Engine engine;
    auto& camera = engine.createObject("AR Camera");
    camera.setTag("MainCamera");
    camera.addComponent<hw::Camera>();
    engine.createObject("Heading").addComponent<Heading>();
    for (int i = 0; i < frames; ++i) engine.step(1.0f / 60.0f);
    engine.log().info("ran " + std::to_string(frames) + " frames");
    return 0;
}

}  // namespace

int runCommand(const std::string& file, hw::app::RunOptions options) {
    options.progress = ::isatty(2) != 0;
    const hw::app::RunResult result = hw::app::runScenario(file, options);
    if (result.exitCode == 0) {
        std::cout << "ok: " << result.frames << " frames; results in " << options.out.string()
                  << "\n";
    } else {
        std::cerr << (result.exitCode == 1 ? "failed: " : "error: ") << result.message << "\n";
    }
    return result.exitCode;
}

int viewCommand(const hw::app::ViewOptions& options) {
    const hw::app::ViewResult result = hw::app::runViewer(options);
    if (result.exitCode != 0) std::cerr << "error: " << result.message << "\n";
    return result.exitCode;
}

int main(int argc, char** argv) {
    CLI::App app{"hoverweb: a mixed-reality web browser"};
    app.require_subcommand(1);

    hw::app::RunOptions runOptions;
    std::string scenario;
    std::string web;
    int runFrames = 0;
    auto* run = app.add_subcommand("run", "run a scenario headless and check its expectations");
    run->add_option("scenario", scenario, "scenario file (JSON)")->required();
    run->add_option("--out", runOptions.out, "folder for the log, trace, state and pictures");
    run->add_option("--web", web, "web backend")->check(CLI::IsMember({"sim", "chromium"}));
    run->add_option("--frames", runFrames, "frames to run instead of the scenario's length")
        ->check(CLI::PositiveNumber);
    run->add_flag("--video", runOptions.video, "record video.mp4 (needs ffmpeg)");

    hw::app::ViewOptions viewOptions;
    std::string viewWeb;
    int viewFrames = 0;
    auto* view = app.add_subcommand("view", "show a scene or a scenario's world in a window");
    view->add_option("file", viewOptions.file, "scene or scenario file (JSON)")->required();
    view->add_option("--web", viewWeb, "web backend")->check(CLI::IsMember({"sim", "chromium"}));
    view->add_option("--frames", viewFrames, "close after this many frames")
        ->check(CLI::PositiveNumber);

    int frames = 240;
    auto* demo = app.add_subcommand("demo", "run the bundled demo headless");
    demo->add_option("--frames", frames, "frames to run")->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);
    if (*run) {
        if (!web.empty()) runOptions.web = web;
        if (runFrames > 0) runOptions.frames = runFrames;
        return runCommand(scenario, runOptions);
    }
    if (*view) {
        if (!viewWeb.empty()) viewOptions.web = viewWeb;
        if (viewFrames > 0) viewOptions.frames = viewFrames;
        return viewCommand(viewOptions);
    }
    if (*demo) return runDemo(frames);
    return 0;
}
