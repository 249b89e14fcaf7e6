#pragma once
// The AR browser as the program runs it on a phone, for benchmarks: the scene with the GL
// renderer drawing at 540 x 1170, on the simulated web or Chromium, framed by the real time
// each frame took, with helpers to place windows and wait for their pages.

#include "apps/hoverweb/all_modules.h"
#include "apps/hoverweb/platform_setup.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/scene_file.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/internal/gpu_cache.h"
#include "platform/render/texture.h"
#include "platform/webview/web_view.h"
#include "windows/window_controller.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace hw::app {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

class PhoneSession {
public:
    explicit PhoneSession(bool chromium) {
        engine.log().setConsole(false);
        engine.screen().setSize(540, 1170);
        const std::filesystem::path assets = HOVERWEB_ASSETS_DIR;
        PlatformOptions options;
        options.web = chromium ? "chromium" : "sim";
        options.render = false;
        options.site = assets / "sites/demo.json";
        options.environment = assets / "environments/room.json";
        setUpPlatform(engine, options);
        renderer = std::make_unique<gl::GlRenderer>(engine);
        io::loadScene(engine, assets / "scenes/ar_browser.json");
        last_ = Clock::now();
    }
    ~PhoneSession() { renderer.reset(); }

    // One frame: the engine step by the real time since the last one, then the draw. Keeps the
    // longest of each since the last reset().
    void frame() {
        const auto begin = Clock::now();
        const float dt = std::clamp(float(std::chrono::duration<double>(begin - last_).count()),
                                    1 / 120.0f, 0.1f);
        last_ = begin;
        engine.step(dt);
        const auto drawn = Clock::now();
        renderer->render();
        renderer->finishGpu();
        longestStep =
            std::max(longestStep, std::chrono::duration<double, std::milli>(drawn - begin).count());
        longestDraw = std::max(longestDraw, msSince(drawn));
        longestFrame = std::max(longestFrame, msSince(begin));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until `done` holds (false after `limit` frames).
    bool framesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    void reset() { longestStep = longestDraw = longestFrame = 0; }
    // A tap at the middle of the screen; true when it placed a window.
    bool place() {
        const std::size_t before = windows().size();
        const Vec2 centre(270, 585);
        engine.input().queueTouch(0, TouchPhase::Began, centre);
        engine.input().queueTouch(0, TouchPhase::Ended, centre);
        frame();
        return windows().size() > before;
    }
    // Frames until one draws a frame the window's page delivered.
    void untilPageShows(windows::WindowController& window) {
        framesUntil([&] { return bool(window.mainWebView); });
        const render::Texture& page = window.mainWebView->texture();
        const std::uint64_t blank = page.version();
        framesUntil([&] { return renderer->gpuCache().drawnVersion(page) > blank; });
    }

    void look(Vec3 at) {
        Transform& camera = Camera::main()->transform();
        camera.setPosition({0, 1.45f, 0});
        camera.lookAt(at, {0, 1, 0});
    }
    std::vector<windows::WindowController*> windows() {
        return engine.findObjectsOfType<windows::WindowController>();
    }

    app::ProgramEngine engine;
    std::unique_ptr<gl::GlRenderer> renderer;
    double longestStep = 0;
    double longestDraw = 0;
    // The longest frame, its step and its draw together.
    double longestFrame = 0;

private:
    Clock::time_point last_;
};

}  // namespace hw::app
