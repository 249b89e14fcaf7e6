#pragma once
// Sets an engine up with the whole platform the AR browser runs on: physics, the pointer-
// event system, the web platform with the chosen backend, the simulated AR tracker and,
// when asked for, the renderer.

#include "platform/engine/camera.h"
#include "platform/render/texture.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace hw {
class Engine;
}
namespace hw::profile {
class Profile;
}

namespace hw::app {

class StartPageServer;

// The platform could not start (a missing program or device); the message says what.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PlatformOptions {
    std::string web = "sim";  // "sim" or "chromium"
    // Without Chromium, "chromium" runs on the simulated web (with a warning in the log)
    // instead of failing with a PlatformError that names what is missing.
    bool fallbackToSim = false;
    std::optional<std::filesystem::path> site;  // sim web site map
    // `${SERVER}` in the site map's strings becomes this: the base URL of the folder served
    // for the scenario, so a site map can describe the served pages.
    std::string serverUrl;
    std::optional<std::filesystem::path> environment;  // simulated AR room; none: no AR
    bool render = true;
    // The engine keeps the lines code draws with Debug::drawLine, and the renderer shows them.
    bool debugLines = false;
    std::optional<std::filesystem::path> video;  // record every frame into this file
    // Where Chromium saves downloads; none: the user's download folder.
    std::optional<std::filesystem::path> downloads;
    float fps = 60;
    // The user's profile: Chromium keeps its user data there, the engine's bookmarks and
    // history (profile::Library) and the windows' layout (windows::LayoutStore) live in
    // its files, and on Chromium its start page is served
    // for new windows. None: a throw-away browser profile and lists in memory. Outlives the
    // engine.
    const profile::Profile* profile = nullptr;
};

// What the set-up gives back to its user.
struct Platform {
    std::string webBackend;  // the backend that runs ("sim" when Chromium fell back)
    // Renders `camera` into a PNG file; empty when there is no renderer.
    std::function<bool(const Camera& camera, const std::filesystem::path& file, std::string& error)>
        snapshot;
    // Renders `camera` at the screen's size and returns the picture; empty when there is no
    // renderer.
    std::function<std::unique_ptr<render::Texture>(const Camera& camera)> picture;
    // Flushes what the platform records (the video); may be empty.
    std::function<void()> finish;
    // Serves the start page while it lives; null without a profile.
    std::shared_ptr<StartPageServer> startPage;
};

Platform setUpPlatform(Engine& engine, const PlatformOptions& options);

// Shows the loaded scene as a head-mounted viewer does, one picture per eye (--stereo): the
// scene's XRSettings is switched on, or one is added when it has none.
void showInStereo(Engine& engine);

}  // namespace hw::app
