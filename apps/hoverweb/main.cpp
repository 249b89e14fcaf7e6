// hoverweb: runs the AR browser's scenes headless.
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"

#include <CLI/CLI.hpp>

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

int main(int argc, char** argv) {
    CLI::App app{"hoverweb: a mixed-reality web browser"};
    app.require_subcommand(1);
    int frames = 240;
    auto* demo = app.add_subcommand("demo", "run the bundled demo headless");
    demo->add_option("--frames", frames, "frames to run")->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);
    if (*demo) return runDemo(frames);
    return 0;
}
