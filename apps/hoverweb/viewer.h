#pragma once
// The desktop viewer: a scene in a window, run in real time and operated with the mouse and
// keyboard in place of the phone (controls: viewer_controls.h).
//
// Given a scene file it loads that scene alone. Given a scenario it sets up what the
// scenario describes — its scene, simulated AR room, web site map and backend, the `set`
// list and the served folder (`${SERVER}`) — but plays none of its steps; the AR camera
// starts at the scenario's first camera pose. The window has the scenario's screen size; a
// scene alone is shown on a portrait phone's screen when it is an AR scene (it has an
// ARSession) and on a landscape desktop's otherwise; either is scaled down to fit a desktop
// (viewerWindowSize). The engine's screen follows the window from then on. The title names the
// scene and the web backend. The engine steps by the real time that passed, up to 60 frames a
// second, until the window closes, Escape is pressed twice, or `frames` frames have run.
//
// Main thread only (the window and its GL context live there).

#include "platform/engine/math.h"

#include <filesystem>
#include <optional>
#include <string>

namespace hw {
class Engine;
}

namespace hw::app {

// The window the viewer opens for the scene loaded in `engine`: `scenarioScreen` when a
// scenario gives one, else a portrait phone's screen for an AR scene and a landscape
// desktop's for any other, scaled down to fit 1600 x 900.
Vec2i viewerWindowSize(const Engine& engine, std::optional<Vec2i> scenarioScreen);

struct ViewOptions {
    std::filesystem::path file;      // a scene or a scenario
    std::optional<std::string> web;  // overrides the scenario's "web"
    std::optional<int> frames;       // stop after this many frames
    bool stereo = false;             // the scene in stereo, one picture per eye
    // The simulated room a scene shown alone is in (a scenario brings its own); none: the
    // device has no AR.
    std::optional<std::filesystem::path> environment;
    // The profile folder (--profile); none: the user's (profile::Profile::defaultFolder()). A
    // scenario's own "profile" belongs to its runs (inside their results), not to the viewer.
    std::optional<std::filesystem::path> profile;
};

struct ViewResult {
    // 0: closed; 2: the scene or scenario file is bad, or the profile folder cannot be made;
    // 3: the platform could not start (no display, no OpenGL, a missing program); 4: another
    // program holds the profile.
    int exitCode = 0;
    std::string message;
    int frames = 0;
};

ViewResult runViewer(const ViewOptions& options);

}  // namespace hw::app
