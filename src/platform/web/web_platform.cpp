#include "platform/web/web_platform.h"

#include "platform/engine/engine.h"
#include "platform/web/dispatcher.h"

#include <stdexcept>

namespace hw::web {

WebPlatform::WebPlatform(std::unique_ptr<WebViewBackend> backend) : backend_(std::move(backend)) {}

WebPlatform::~WebPlatform() = default;

void WebPlatform::frameStep() {
    backend_->frameStep();
}

void WebPlatform::shutdown() {
    backend_->shutdown();
}

WebPlatform& installWebPlatform(Engine& engine, std::unique_ptr<WebViewBackend> backend) {
    if (!backend) throw std::invalid_argument("installWebPlatform: no backend given");
    if (engine.findService<WebPlatform>()) {
        throw std::logic_error("installWebPlatform: the engine already has a web platform (" +
                               std::string(engine.findService<WebPlatform>()->backendName()) + ")");
    }
    MainThreadDispatcher* dispatcher = engine.findService<MainThreadDispatcher>();
    // Services of one order run in the order they were added: the backend's frame work first,
    // then the drain that delivers what it reported.
    WebViewBackend& b = *backend;
    WebPlatform& platform = engine.addService<WebPlatform>(std::move(backend));
    if (!dispatcher) dispatcher = &engine.addService<MainThreadDispatcher>(engine.log());
    platform.dispatcher_ = dispatcher;
    b.attach(BackendContext{dispatcher->queue(), &engine.log()});
    return platform;
}

}  // namespace hw::web
