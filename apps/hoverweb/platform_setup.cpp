/*
 * Equips an engine with its services one after another and hands back what the caller needs to use
 * them: the name of the web backend that runs, the start page's server and callbacks for pictures
 * and video. A browser that is needed but not found, or a missing GL, ends as a PlatformError. The
 * callbacks refer to the engine and its renderer without owning them, so they may be called only
 * while the engine lives. The scene is loaded afterwards, and the stereo switch comes after that.
 */
#include "apps/hoverweb/platform_setup.h"

#include "apps/hoverweb/scenario.h"
#include "apps/hoverweb/start_page_server.h"
#include "platform/ar/ar_tracker.h"
#include "platform/ar/environment.h"
#include "platform/engine/engine.h"
#include "platform/engine/xr_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/render/debug_lines.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/video_encoder.h"
#include "platform/ui/ui_service.h"
#include "platform/web/chromium/chromium_backend.h"
#include "platform/web/sim/sim_backend.h"
#include "platform/web/sim/site_map.h"
#include "platform/web/web_platform.h"
#include "profile/library.h"
#include "profile/profile.h"
#include "windows/layout_store.h"

namespace hw::app {

namespace {

std::unique_ptr<web::WebViewBackend> makeWebBackend(Engine& engine, const PlatformOptions& options,
                                                    std::string& name) {
    if (options.web == "chromium") {
        try {
            // Called for its exception alone: a missing browser shows up here, before a backend is
            // built, and leads to the error or the fallback below.
            web::chromium::findChromium();
            name = "chromium";
            web::chromium::ChromiumSettings settings;
            if (options.downloads) settings.downloadsFolder = *options.downloads;
            if (options.profile) settings.launch.userDataDir = options.profile->browserDataFolder();
            return std::make_unique<web::chromium::ChromiumBackend>(std::move(settings));
        } catch (const web::chromium::BrowserLaunchError& e) {
            // Pages checked on the simulated web would pass or fail for the wrong reasons, so
            // only a caller that says so runs on it.
            if (!options.fallbackToSim) throw PlatformError(e.what());
            engine.log().warning(
                std::string("Chromium is not available, using the simulated web: ") + e.what());
        }
    }
    // Reached when "chromium" was not asked for and also after a fallback. Without a site map file
    // the backend gets a default-made map.
    web::sim::SiteMap site;
    if (options.site) {
        site = web::sim::SiteMap::parse(
            withServer(io::JsonReader::load(*options.site), options.serverUrl));
    }
    name = "sim";
    return std::make_unique<web::sim::SimBackend>(std::move(site));
}

}  // namespace

Platform setUpPlatform(Engine& engine, const PlatformOptions& options) {
    Platform platform;
    physics::PhysicsWorld::setUp(engine);
    ui::UiService::of(engine);
    // Making the backend also fills in platform.webBackend, so this has to come before the
    // comparison that decides about the start page.
    web::installWebPlatform(engine, makeWebBackend(engine, options, platform.webBackend));
    if (options.profile) {
        profile::Library& library = profile::Library::setUp(engine, *options.profile);
        // The start page is a real web page: the simulated web, which shows only the pages of
        // its site map, keeps the windows' own first page.
        if (platform.webBackend == "chromium") {
            // The server runs as long as this pointer is held, so the caller has to keep the
            // returned Platform for as long as windows may open the page.
            platform.startPage = std::make_shared<StartPageServer>(library.startPage());
            library.setStartPageUrl(platform.startPage->url());
        }
    }
    if (options.environment) {
        ar::installSimulatedTracker(engine, *options.environment);
    } else {
        // No room given: a device without AR support, as on a desktop.
        ar::Environment none;
        none.device.supportsAR = false;
        ar::installSimulatedTracker(engine, std::move(none));
    }
    if (options.profile) windows::LayoutStore::install(engine, options.profile->folder());
    if (options.debugLines) render::DebugLines::setUp(engine);
    // Without rendering, the picture, snapshot and finish functions stay empty, and calling an
    // empty std::function throws, so callers test them first.
    if (!options.render) return platform;

    // A pointer, so that it can be set inside the try and used after it; the catch throws, so it
    // is not null further down.
    gl::GlRenderer* renderer = nullptr;
    try {
        gl::RendererOptions rendering;
        rendering.drawDebugLines = options.debugLines;
        renderer = &gl::GlRenderer::setUp(engine, rendering);
    } catch (const gl::GlUnavailableError& e) {
        throw PlatformError(std::string("cannot render: ") + e.what());
    }
    // The screen size is read at each call, so a picture follows a later resize. Exceptions become
    // false and a text in `error`, whereas `picture` below lets them through to its caller.
    platform.snapshot = [renderer, &engine](const Camera& camera, const std::filesystem::path& file,
                                            std::string& error) {
        try {
            renderer->saveCameraPng(camera, engine.screen().width(), engine.screen().height(),
                                    file);
            return true;
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    };
    platform.picture = [renderer, &engine](const Camera& camera) {
        return renderer->renderCamera(camera, engine.screen().width(), engine.screen().height());
    };
    if (options.video) {
        if (!gl::VideoEncoder::available()) {
            engine.log().warning("No video: ffmpeg is not installed");
        } else {
            renderer->startRecording(
                std::make_unique<gl::VideoEncoder>(*options.video, options.fps));
            // Set only once recording has started. A failure to close the video is logged instead
            // of thrown, so it does not cost the caller the rest of its results.
            platform.finish = [renderer, &engine] {
                try {
                    renderer->stopRecording();
                } catch (const std::exception& e) {
                    engine.log().error(std::string("Video failed: ") + e.what());
                }
            };
        }
    }
    return platform;
}

void showInStereo(Engine& engine) {
    XRSettings* xr = engine.findObjectOfType<XRSettings>();
    // Call this after the scene is loaded: earlier, the scene's own settings would not be found
    // and a second object would be added beside them.
    if (!xr) xr = &engine.createObject("Stereo View").addComponent<XRSettings>();
    xr->setEnabled(true);
}

}  // namespace hw::app
