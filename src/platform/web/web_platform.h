#pragma once
// WebPlatform: the engine service that owns the web view backend.
//
// installWebPlatform() is the one call an application (or a test) makes at engine set-up:
//
//   hw::web::installWebPlatform(engine, std::make_unique<hw::web::sim::SimBackend>(siteMap));
//
// It adds two services to the engine, both in frame step 5 (ServiceOrder::Dispatch, in this
// order): WebPlatform, which lets the backend do its per-frame work, then the
// MainThreadDispatcher, which delivers what the backend reported. WebView components find
// the backend through WebPlatform; subsystems never see which backend it is.
//
// Ownership: the engine owns both services; WebPlatform owns the backend. Main thread.

#include "platform/engine/service.h"
#include "platform/web/web_view_backend.h"

#include <memory>
#include <string_view>

namespace hw {
class Engine;
}

namespace hw::web {

class MainThreadDispatcher;

class WebPlatform : public EngineService {
public:
    explicit WebPlatform(std::unique_ptr<WebViewBackend> backend);
    ~WebPlatform() override;

    ServiceOrder order() const override { return ServiceOrder::Dispatch; }

    WebViewBackend& backend() const { return *backend_; }
    std::string_view backendName() const { return backend_->name(); }
    MainThreadDispatcher& dispatcher() const { return *dispatcher_; }

    void frameStep() override;
    void shutdown() override;

private:
    friend WebPlatform& installWebPlatform(Engine&, std::unique_ptr<WebViewBackend>);
    std::unique_ptr<WebViewBackend> backend_;
    MainThreadDispatcher* dispatcher_ = nullptr;
};

// Adds WebPlatform and the MainThreadDispatcher to `engine` with `backend`, and attaches the
// backend. A dispatcher the engine already has is used as it is (it then drains before the
// backend's frame work, so what the backend reports arrives one frame later). Throws
// std::logic_error when the engine already has a web platform and std::invalid_argument for a null
// backend.
WebPlatform& installWebPlatform(Engine& engine, std::unique_ptr<WebViewBackend> backend);

}  // namespace hw::web
