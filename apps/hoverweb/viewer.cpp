#include "apps/hoverweb/viewer.h"

#include "apps/hoverweb/all_modules.h"
#include "apps/hoverweb/platform_setup.h"
#include "apps/hoverweb/runner.h"
#include "apps/hoverweb/scenario.h"
#include "apps/hoverweb/set_list.h"
#include "apps/hoverweb/site_server.h"
#include "apps/hoverweb/viewer_controls.h"
#include "platform/ar/ar_session.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/scene_file.h"
#include "platform/render/gl/gl_renderer.h"
#include "profile/profile.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace hw::app {

namespace {

// The largest window the viewer opens at first, in screen coordinates: a phone's screen is
// shown whole on a desktop display.
constexpr int kMaxWindowWidth = 1600;
constexpr int kMaxWindowHeight = 900;
// The screens of a scene shown alone: a phone's in portrait for an AR scene, else a desktop's
// landscape display.
constexpr int kPhoneWidth = 1080;
constexpr int kPhoneHeight = 2340;
constexpr int kDesktopWidth = 1920;
constexpr int kDesktopHeight = 1080;
// Where an AR scene shown alone starts: a phone held at a standing person's eye height (the
// bundled room's floor is at 0), looking a little down into the room.
constexpr float kHeldPhoneHeight = 1.45f;
constexpr Vec3 kHeldPhoneLooksAt{0, 1.1f, 2};
// The longest frame the engine is stepped by: after a stall (a slow page, a breakpoint) the
// world goes on from where it was instead of jumping.
constexpr double kMaxFrameSeconds = 0.1;
constexpr double kFrameRate = 60;

Vec2i fitWindow(Vec2i screen) {
    const double scale = std::min({1.0, double(kMaxWindowWidth) / std::max(screen.x, 1),
                                   double(kMaxWindowHeight) / std::max(screen.y, 1)});
    return {std::max(1, int(screen.x * scale)), std::max(1, int(screen.y * scale))};
}

class Viewer {
public:
    Viewer(const io::JsonReader& file, std::optional<Scenario> scenario, const ViewOptions& options)
        : file_(file), scenario_(std::move(scenario)), options_(options) {}

    ViewResult run() {
        // Before anything starts: a second program on the same profile changes nothing.
        profile_ =
            profile::Profile::open(options_.profile.value_or(profile::Profile::defaultFolder()));
        PlatformOptions platform;
        platform.profile = &*profile_;
        platform.render = false;  // the window's renderer comes after the scene, with its title
        if (scenario_) {
            platform.web = options_.web.value_or(scenario_->web);
            platform.site = scenario_->site;
            platform.serverUrl = scenario_->serverUrl;
            platform.environment = scenario_->environment;
            platform.debugLines = scenario_->debugLines;
        } else {
            if (options_.web) platform.web = *options_.web;
            platform.environment = options_.environment;
        }
        platform_ = setUpPlatform(engine_, platform);
        const std::string backend = platform_.webBackend;
        // The screen a scene sees while it loads: a scenario's, else a phone's (an AR scene's
        // manager fixes the screen centre when it is created).
        Vec2i window = fitWindow(scenario_ ? scenario_->screen : Vec2i(kPhoneWidth, kPhoneHeight));
        engine_.screen().setSize(window.x, window.y);

        Scene& scene =
            scenario_ ? io::loadScene(engine_, scenario_->scene) : io::loadScene(engine_, file_);
        if (scenario_) applySetList(engine_, *scenario_);
        window =
            viewerWindowSize(engine_, scenario_ ? std::optional(scenario_->screen) : std::nullopt);
        engine_.screen().setSize(window.x, window.y);
        if (options_.stereo || (scenario_ && scenario_->stereo)) showInStereo(engine_);

        gl::RendererOptions renderer;
        renderer.context.kind = gl::ContextKind::Window;
        renderer.context.width = window.x;
        renderer.context.height = window.y;
        renderer.context.title = "hoverweb view: " + scene.name() + " (web: " + backend + ")";
        renderer.drawDebugLines = platform.debugLines;  // F3 switches them from here on
        gl::GlRenderer* gl = nullptr;
        try {
            gl = &gl::GlRenderer::setUp(engine_, renderer);
        } catch (const gl::GlUnavailableError& e) {
            throw PlatformError(std::string("cannot open the viewer's window: ") + e.what());
        }
        auto& controls = engine_.addService<ViewerControls>(engine_);
        if (Camera* camera = controls.arCamera()) placeAtStart(*camera);
        engine_.input().setMouseDrivesTouch(true);
        engine_.log().info("Viewing " + scene.name() + " with the " + backend +
                           " web backend; F1 shows the controls");

        ViewResult result;
        result.frames = loop(*gl, controls);
        engine_.quit();
        return result;
    }

private:
    // The scenario's first camera pose, where its author starts looking from. An AR scene
    // alone starts as a standing person holds a phone, at eye height and looking a little
    // down into the room (the device's own start is the room's origin on the floor, where
    // the first thing seen was a wall that took every tap).
    void placeAtStart(Camera& camera) const {
        if (!scenario_) {
            const Vec3 held(0, kHeldPhoneHeight, 0);
            camera.transform().setPosition(held);
            camera.transform().setRotation(math::lookRotation(kHeldPhoneLooksAt - held));
            return;
        }
        for (const Step& step : scenario_->steps) {
            const auto* pose = std::get_if<CameraAction>(&step.action);
            if (!pose) continue;
            Transform& t = camera.transform();
            t.setPosition(pose->position);
            if (pose->euler) t.setRotation(math::euler(*pose->euler));
            // A look at a referenced control needs the running scene; the start keeps the
            // scene's own direction then.
            const Vec3* point = pose->lookAt ? std::get_if<Vec3>(&*pose->lookAt) : nullptr;
            if (point) t.setRotation(math::lookRotation(*point - pose->position));
            return;
        }
    }

    // Steps the engine by the real time that passed, at most kFrameRate times a second (a
    // scenario's own rate is for simulated time, which a person watching does not need).
    int loop(gl::GlRenderer& gl, const ViewerControls& controls) {
        using Clock = std::chrono::steady_clock;
        const auto period = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / kFrameRate));
        auto last = Clock::now() - period;
        auto next = Clock::now();
        int frames = 0;
        while (!gl.windowShouldClose() && !controls.closeRequested() &&
               (!options_.frames || frames < *options_.frames)) {
            const auto now = Clock::now();
            const double dt =
                std::min(std::chrono::duration<double>(now - last).count(), kMaxFrameSeconds);
            last = now;
            engine_.step(static_cast<float>(dt));
            ++frames;
            next = std::max(next + period, Clock::now());
            std::this_thread::sleep_until(next);
        }
        return frames;
    }

    const io::JsonReader& file_;
    std::optional<Scenario> scenario_;
    const ViewOptions& options_;
    std::optional<profile::Profile> profile_;  // outlives the engine, which uses it
    ProgramEngine engine_;
    Platform platform_;
};

}  // namespace

Vec2i viewerWindowSize(const Engine& engine, std::optional<Vec2i> scenarioScreen) {
    if (scenarioScreen) return fitWindow(*scenarioScreen);
    if (engine.findObjectOfType<ar::ARSession>()) return fitWindow({kPhoneWidth, kPhoneHeight});
    return fitWindow({kDesktopWidth, kDesktopHeight});
}

ViewResult runViewer(const ViewOptions& options) {
    try {
        const io::JsonReader root = io::JsonReader::load(options.file);
        // A scene file lists its objects; anything else is read as a scenario, whose errors
        // then say what a scenario needs.
        std::unique_ptr<SiteServer> server;
        std::optional<Scenario> scenario;
        if (!root.isObject() || !root.has("objects")) {
            io::Registry types;
            registerAllModules(types);
            scenario = parseScenarioAndServe(root, server, types);
        }
        return Viewer(root, std::move(scenario), options).run();
    } catch (const io::FileError& e) {
        return {2, e.what()};
    } catch (const profile::ProfileInUseError& e) {
        return {kProfileInUseExit, e.what()};
    } catch (const profile::ProfileError& e) {
        return {2, e.what()};
    } catch (const std::exception& e) {
        return {3, e.what()};
    }
}

}  // namespace hw::app
