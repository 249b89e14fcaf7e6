#include "apps/hoverweb/platform_setup.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui_service.h"
#include "platform/web/sim/sim_backend.h"
#include "platform/web/sim/site_map.h"
#include "platform/web/web_platform.h"

namespace hw::app {

namespace {

std::unique_ptr<web::WebViewBackend> makeWebBackend(Engine& engine, const PlatformOptions& options,
                                                    std::string& name) {
    web::sim::SiteMap site = options.site ? web::sim::SiteMap::load(*options.site) : web::sim::SiteMap{};
    name = "sim";
    return std::make_unique<web::sim::SimBackend>(std::move(site));
}

}  // namespace

Platform setUpPlatform(Engine& engine, const PlatformOptions& options) {
    Platform platform;
    PhysicsWorld::setUp(engine);
    ui::UiService::of(engine);
    web::installWebPlatform(engine, makeWebBackend(engine, options, platform.webBackend));
    return platform;
}

}  // namespace hw::app
