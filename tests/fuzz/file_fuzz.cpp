// The JSON loaders: scenes, templates, materials, animation controllers, environments, site
// maps and scenarios. A bad file must end in a FileError (which the program reports with the
// file, the JSON path and the reason); any other way out is a fault. What loaded is then used
// as the program would use it, so values that load but break what runs on them show too.
#include "fuzz_target.h"

#include "apps/hoverweb/all_modules.h"
#include "apps/hoverweb/platform_setup.h"
#include "apps/hoverweb/scenario.h"
#include "platform/animation/animator_controller.h"
#include "platform/ar/ar_tracker.h"
#include "platform/ar/environment.h"
#include "platform/engine/engine.h"
#include "platform/io/asset_store.h"
#include "platform/io/instantiate.h"
#include "platform/io/scene_file.h"
#include "platform/io/state_dump.h"
#include "platform/render/material.h"
#include "platform/web/sim/sim_backend.h"
#include "platform/web/sim/site_map.h"
#include "platform/web/web_platform.h"
#include "platform/webview/web_view.h"

#include <memory>
#include <string>
#include <vector>

namespace hw::fuzz {
namespace {

constexpr float kDt = 1.0f / 60;

// An engine with the platform the program runs scenes on, without a renderer.
struct ProgramEngine {
    ProgramEngine() {
        engine.log().setConsole(false);
        app::PlatformOptions options;
        options.render = false;
        options.site = assetsDir() / "sites/demo.json";
        options.environment = assetsDir() / "environments/room.json";
        app::setUpPlatform(engine, options);
    }
    app::ProgramEngine engine;
};

void scene(std::string_view input) {
    ProgramEngine p;
    try {
        io::loadScene(p.engine, io::JsonReader::parse(input, "fuzz.json"));
    } catch (const io::FileError&) {
        return;
    }
    p.engine.step(kDt);
    p.engine.step(kDt);
    io::dump(p.engine);
}

void templateFile(std::string_view input) {
    ProgramEngine p;
    io::AssetStore::of(p.engine).setRoot(InputAssetRoot::get().root());
    try {
        SceneObject& t =
            io::loadTemplate(p.engine, InputAssetRoot::get().write("input.json", input));
        io::instantiate(t, Vec3(0, 1, 2), Quat(1, 0, 0, 0));
    } catch (const io::FileError&) {
        return;
    }
    p.engine.step(kDt);
    io::dump(p.engine);
}

// Several template files in one input, "\n---\n" between them, written as fuzz/t0.json,
// fuzz/t1.json, ...: they may hold each other, so a few short files make chains, cycles and
// fan-out (each file two copies of the next). t0 is loaded into a scene; however deep or wide
// the files go, the load ends in a FileError or a scene within the object limit, in bounded
// time and stack.
void templateChain(std::string_view input) {
    constexpr std::size_t kMaxFiles = 64;
    constexpr std::size_t kObjectLimit = 5000;
    std::size_t files = 0;
    for (std::size_t start = 0; files < kMaxFiles; ++files) {
        const std::size_t end = input.find("\n---\n", start);
        InputAssetRoot::get().write("t" + std::to_string(files) + ".json",
                                    input.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 5;
    }
    ProgramEngine p;
    io::AssetStore& store = io::AssetStore::of(p.engine);
    store.setRoot(InputAssetRoot::get().root());
    store.setMaxObjectsPerFile(kObjectLimit);
    const std::size_t before = p.engine.objectCount();
    try {
        io::loadScene(p.engine, io::JsonReader::parse(
                                    R"({"objects": [{"template": "fuzz/t0.json"}]})", "fuzz.json"));
    } catch (const io::FileError&) {
        HW_FUZZ_CHECK(p.engine.staging().roots().empty());
        return;
    }
    // Each file loaded makes at most the limit, its cached template included.
    HW_FUZZ_CHECK(p.engine.objectCount() - before <= kObjectLimit * (files + 2));
    p.engine.step(kDt);
    io::dump(p.engine);
}

template <class T>
void asset(std::string_view input, std::string_view fileName) {
    app::ProgramEngine engine;
    engine.log().setConsole(false);
    io::AssetStore& store = io::AssetStore::of(engine);
    store.setRoot(InputAssetRoot::get().root());
    try {
        store.load<T>(InputAssetRoot::get().write(fileName, input));
    } catch (const io::FileError&) {
    }
}

void material(std::string_view input) {
    asset<render::Material>(input, "input.mat.json");
}

void controller(std::string_view input) {
    asset<animation::AnimatorController>(input, "input.controller.json");
}

void environment(std::string_view input) {
    ar::Environment room;
    try {
        room = ar::Environment::parse(io::JsonReader::parse(input, "fuzz.json"));
    } catch (const io::FileError&) {
        return;
    }
    // The simulated device tracks the room: a few frames find its planes.
    app::ProgramEngine engine;
    engine.log().setConsole(false);
    ar::installSimulatedTracker(engine, std::move(room));
    for (int i = 0; i < 5; ++i) engine.step(0.5f);
}

void siteMap(std::string_view input) {
    web::sim::SiteMap site;
    try {
        site = web::sim::SiteMap::parse(io::JsonReader::parse(input, "fuzz.json"));
    } catch (const io::FileError&) {
        return;
    }
    // A web view on the simulated web opens the site's first pages and clicks into them.
    std::vector<std::string> urls;
    for (const auto& page : site.pages()) {
        if (urls.size() < 3) urls.push_back(page.url);
    }
    app::ProgramEngine engine;
    engine.log().setConsole(false);
    web::installWebPlatform(engine, std::make_unique<web::sim::SimBackend>(std::move(site)));
    webview::WebView& view = webview::WebView::instantiate(engine, 1, 0.6f);
    for (const std::string& url : urls) {
        view.loadUrl(url);
        for (int i = 0; i < 4; ++i) engine.step(kDt);
        view.clickAt({0.5f, 0.2f});
        engine.step(kDt);
    }
}

void scenario(std::string_view input) {
    static const io::Registry& types = [] -> const io::Registry& {
        static io::Registry registry;
        app::registerAllModules(registry);
        return registry;
    }();
    try {
        app::parseScenario(io::JsonReader::parse(input, "/fuzz/scenario.json"),
                           "http://127.0.0.1:1", types);
    } catch (const io::FileError&) {
    }
}

const RegisterTarget kScene("scene", scene);
const RegisterTarget kTemplate("template", templateFile);
const RegisterTarget kTemplates("templates", templateChain);
const RegisterTarget kMaterial("material", material);
const RegisterTarget kController("controller", controller);
const RegisterTarget kEnvironment("environment", environment);
const RegisterTarget kSiteMap("site", siteMap);
const RegisterTarget kScenario("scenario", scenario);

}  // namespace
}  // namespace hw::fuzz
