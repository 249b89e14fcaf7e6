#pragma once
// The AR browser scene for benchmarks: headless (no renderer), on the simulated web and AR
// room, at a phone's screen size, with the window template loaded to instantiate from.

#include "apps/hoverweb/platform_setup.h"
#include "platform/engine/engine.h"
#include "platform/io/instantiate.h"
#include "platform/io/scene_file.h"

#include <filesystem>

namespace hw::app {

// Sets `engine` up with the scene and returns the window template.
inline SceneObject& setUpArBrowserBench(Engine& engine) {
    const std::filesystem::path assets = HOVERWEB_ASSETS_DIR;
    engine.log().setConsole(false);
    engine.screen().setSize(1080, 2340);
    PlatformOptions options;
    options.render = false;
    options.site = assets / "sites/demo.json";
    options.environment = assets / "environments/room.json";
    setUpPlatform(engine, options);
    io::loadScene(engine, assets / "scenes/ar_browser.json");
    return io::loadTemplate(engine, "templates/window.json");
}

}  // namespace hw::app
