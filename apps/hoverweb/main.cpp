// hoverweb: runs the AR browser's scenes headless or shows them in a window.
#include "apps/hoverweb/file_schemas.h"
#include "apps/hoverweb/runner.h"
#include "apps/hoverweb/viewer.h"
#include "platform/engine/asset_root.h"
#include "platform/text/text_system.h"
#include "platform/web/chromium/browser_process.h"
#include "platform/web/chromium/browser_version.h"
#include "profile/profile.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

// "hoverweb 0.1.0", the browser real pages come from (or why there is none) and the asset
// folder the program found.
std::string versionText() {
    std::string text = "hoverweb " HOVERWEB_VERSION "\nChromium: ";
    try {
        const std::filesystem::path browser = hw::web::chromium::findChromium();
        // Finding the browser and asking its version throw the same type, so the nested try keeps
        // them apart: a browser that is there but does not answer reads "unknown version", a
        // missing one "not found".
        try {
            text += hw::web::chromium::browserVersion(browser) + " (" + browser.string() + ")";
        } catch (const hw::web::chromium::BrowserLaunchError& e) {
            text += std::string("unknown version: ") + e.what();
        }
    } catch (const hw::web::chromium::BrowserLaunchError& e) {
        text += std::string("not found: ") + e.what();
    }
    text += "\nassets: ";
    try {
        text += hw::assetRoot().string();
    } catch (const hw::AssetRootError& e) {
        text += e.what();
    }
    return text;
}

int runCommand(const std::string& file, hw::app::RunOptions options) {
    // The runner redraws its progress line on stderr with a carriage return, which only makes
    // sense on a terminal, so it is off when descriptor 2 goes to a file or pipe.
    options.progress = ::isatty(2) != 0;
    const hw::app::RunResult result = hw::app::runScenario(file, options);
    if (result.exitCode == 0) {
        std::cout << "ok: " << result.frames << " frames; results in " << options.out.string()
                  << "\n";
    } else {
        // Code 1 means a step or check of the scenario did not hold; the other codes mean the run
        // could not be carried out, such as 2 for a bad file and 3 for a platform that did not
        // start.
        std::cerr << (result.exitCode == 1 ? "failed: " : "error: ") << result.message << "\n";
    }
    return result.exitCode;
}

// "540x1170": a screen size in whole pixels, each side from 1 to 8192.
std::optional<hw::Vec2i> parseScreen(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // Exactly three conversions must succeed, and the fourth is there to catch trailing text:
    // "540x1170" gives 540, 'x', 1170 and stops at 3, "540x1170p" gives 4 and "540x" gives 2, so
    // both of those are refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x') {
        return std::nullopt;
    }
    // %d also reads a sign, so "540x-3" gets through the scan and is turned away here, as is a
    // zero side.
    if (w < 1 || h < 1 || w > 8192 || h > 8192) return std::nullopt;
    return hw::Vec2i(w, h);
}

int viewCommand(const hw::app::ViewOptions& options) {
    const hw::app::ViewResult result = hw::app::runViewer(options);
    if (result.exitCode != 0) std::cerr << "error: " << result.message << "\n";
    return result.exitCode;
}

int runDemo(const std::filesystem::path& assets, hw::app::RunOptions options) {
    options.progress = ::isatty(2) != 0;
    options.video = true;  // skipped with a log line when ffmpeg is missing
    // The demo is for showing, not checking: it runs on the simulated web rather than not at all.
    options.fallbackToSim = true;
    std::cout << "hoverweb demo: a window placed in a simulated room, browsing the bundled site\n";
    const hw::app::RunResult result = hw::app::runScenario(assets / "demo/demo.json", options);
    // Which backend ran is known only from the result, because the fallback is decided while the
    // platform is set up. The note comes before the exit code is looked at, so it also shows for a
    // demo that failed on the simulated web.
    if (result.webBackend == "sim") {
        std::cout << "Chromium is not installed: the demo ran on the simulated web\n";
    }
    if (result.exitCode != 0) {
        std::cerr << "demo failed: " << result.message << "\n";
        return result.exitCode;
    }
    // The folder may be relative, as the default one is, so the printed paths are made absolute
    // and can be opened from another working directory.
    const auto out = std::filesystem::absolute(options.out);
    std::cout << "pictures: " << out.string() << "/*.png\n";
    // Recording is skipped without ffmpeg even though it was asked for, so the file and not the
    // option decides whether this line is printed.
    if (std::filesystem::exists(out / "video.mp4")) {
        std::cout << "video:    " << (out / "video.mp4").string() << "\n";
    }
    std::cout << "log:      " << (out / "log.txt").string() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"hoverweb: a mixed-reality web browser"};
    // Exactly one subcommand is required, so at most one of the blocks after the parse applies.
    app.require_subcommand(1);
    // Given as a function so that the search for Chromium happens only when the flag is used, not
    // at every start.
    app.set_version_flag(
        "--version", [] { return versionText(); }, "print the version and the Chromium found");
    std::string language;
    app.add_option("--language", language,
                   "the user's language as a BCP 47 tag (zh-CN, ja, ko): Han characters take "
                   "its region's forms; from the locale (LC_ALL, LC_MESSAGES, LANG) by default")
        ->check([](const std::string& tag) {
            // Checks the shape only, not whether the language exists: "zh-CN" passes, "zh_CN"
            // fails on the underscore and "-ja" on its first character. The casts matter because
            // the character tests are undefined for negative char values. CLI11 takes an empty
            // string as success and other text as the error.
            const bool ok = !tag.empty() && tag.size() <= 35 &&
                            std::isalpha(static_cast<unsigned char>(tag.front())) &&
                            std::all_of(tag.begin(), tag.end(), [](char c) {
                                return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
                            });
            return ok ? std::string() : "not a language tag: \"" + tag + "\"";
        });

    // CLI11 keeps references to these variables and fills them during the parse, so they have to
    // stay in scope until it is done.
    hw::app::RunOptions runOptions;
    std::string scenario;
    // Settings that may be left out are parsed into plain variables whose empty or zero value
    // means "not given". They are copied into the options only when set, so that otherwise the
    // runner falls back to the scenario's own value.
    std::string web;
    // Zero can stand for "not given" because the option accepts positive numbers only.
    int runFrames = 0;
    auto* run = app.add_subcommand("run", "run a scenario headless and check its expectations");
    run->add_option("scenario", scenario, "scenario file (JSON)")->required();
    run->add_option("--out", runOptions.out, "folder for the log, trace, state and pictures");
    run->add_option("--web", web, "web backend")->check(CLI::IsMember({"sim", "chromium"}));
    run->add_option("--frames", runFrames, "frames to run instead of the scenario's length")
        ->check(CLI::PositiveNumber);
    run->add_flag("--video", runOptions.video, "record video.mp4 (needs ffmpeg)");
    std::string screen;
    run->add_option("--screen", screen, "screen size WIDTHxHEIGHT instead of the scenario's");
    run->add_flag("--stereo", runOptions.stereo, "show the scene in stereo, one picture per eye");
    std::string runProfile;
    run->add_option("--profile", runProfile,
                    "profile folder to keep: the browser's data, bookmarks, history, the "
                    "windows' layout (default: the scenario's \"profile\", else a throw-away one)");

    hw::app::ViewOptions viewOptions;
    std::string viewWeb;
    int viewFrames = 0;
    auto* view = app.add_subcommand("view", "show a scene or a scenario's world in a window");
    view->add_option("file", viewOptions.file, "scene or scenario file (JSON)")->required();
    view->add_option("--web", viewWeb, "web backend")->check(CLI::IsMember({"sim", "chromium"}));
    view->add_option("--frames", viewFrames, "close after this many frames")
        ->check(CLI::PositiveNumber);
    view->add_flag("--stereo", viewOptions.stereo, "show the scene in stereo, one picture per eye");
    std::string viewProfile;
    view->add_option("--profile", viewProfile,
                     "profile folder: the browser's data (cookies, logins), bookmarks, history, "
                     "the windows' layout (default: $XDG_DATA_HOME/hoverweb/profile)");

    hw::app::RunOptions demoOptions;
    // Set before the option is bound: the parse writes the variable only when --out is given, so
    // this name stays as the default.
    demoOptions.out = "hoverweb-demo";
    auto* demo = app.add_subcommand(
        "demo", "run the bundled demo on real pages: place, browse, add, move, tint, close");
    demo->add_option("--out", demoOptions.out, "folder for the pictures, video, log and trace");
    std::string demoProfile;
    demo->add_option("--profile", demoProfile,
                     "profile folder (default: $XDG_DATA_HOME/hoverweb/profile)");
    std::filesystem::path schemaDir;
    auto* schema =
        app.add_subcommand("schema",
                           "write JSON Schemas of scenes, templates, materials, controllers, "
                           "environments, site maps and scenarios, for an editor to check them");
    schema->add_option("dir", schemaDir, "folder for the *.schema.json files")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version print and exit 0; a bad command line exits 2, as bad files do.
        return app.exit(e) == 0 ? 0 : 2;
    }
    // Comes before the subcommands, so the language is set before a scene is loaded.
    if (!language.empty()) hw::text::TextSystem::configureShared({.language = language});
    // The bundled demo and the room a scene is shown in; a scenario names its own files.
    std::filesystem::path assets;
    // Only these two use the folder below, so "run" and "schema" do not stop here when it cannot
    // be found.
    if (*view || *demo) {
        try {
            assets = hw::assetRoot();
        } catch (const hw::AssetRootError& e) {
            std::cerr << "error: " << e.what() << "\n";
            return 2;
        }
    }
    if (*run) {
        if (!web.empty()) runOptions.web = web;
        if (runFrames > 0) runOptions.frames = runFrames;
        if (!runProfile.empty()) runOptions.profile = runProfile;
        if (!screen.empty()) {
            // A size that cannot be parsed leaves the optional empty, which the runner would take
            // as "not given" and quietly use the scenario's size. That is why it is refused here.
            runOptions.screen = parseScreen(screen);
            if (!runOptions.screen) {
                std::cerr << "error: --screen " << screen
                          << ": expected WIDTHxHEIGHT in whole pixels from 1 to 8192, e.g. "
                             "540x1170\n";
                return 2;
            }
        }
        return runCommand(scenario, runOptions);
    }
    if (*view) {
        if (!viewWeb.empty()) viewOptions.web = viewWeb;
        if (viewFrames > 0) viewOptions.frames = viewFrames;
        if (!viewProfile.empty()) viewOptions.profile = viewProfile;
        // A scene shown alone is in the bundled room, so an AR scene finds its floor.
        viewOptions.environment = assets / "environments/room.json";
        return viewCommand(viewOptions);
    }
    if (*demo) {
        try {
            // The demo sets a profile in both cases, and the runner prefers it to one named in the
            // scenario. Working out the default folder can throw, and nothing further out in main
            // would catch it.
            demoOptions.profile = demoProfile.empty() ? hw::profile::Profile::defaultFolder()
                                                      : std::filesystem::path(demoProfile);
        } catch (const hw::profile::ProfileError& e) {
            std::cerr << "error: " << e.what() << "\n";
            return 2;
        }
        return runDemo(assets, demoOptions);
    }
    if (*schema) {
        // Errors of the standard filesystem library derive from std::runtime_error too, so a
        // folder that cannot be written ends with a message and code 2.
        try {
            for (const auto& file : hw::app::writeFileSchemas(schemaDir)) {
                std::cout << file.string() << "\n";
            }
        } catch (const std::runtime_error& e) {
            std::cerr << "error: " << e.what() << "\n";
            return 2;
        }
    }
    // Reached after the schemas are written; the other subcommands have returned by now.
    return 0;
}
