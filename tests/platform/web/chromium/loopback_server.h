#pragma once
// An HTTP server on 127.0.0.1 (any free port) in the current process, for pages the browser
// loads in tests and benchmarks. Add routes before the first request. Pass an
// httplib::SSLServer to serve https.

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace hw::web::chromium::testing {

class LoopbackServer {
public:
    explicit LoopbackServer(
        std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>(),
        std::string scheme = "http")
        : server_(std::move(server)), scheme_(std::move(scheme)) {
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // stop() before the accept loop runs would be missed and the join would hang.
        while (!server_->is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() {
        server_->stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void page(const std::string& path, std::string html) {
        server_->Get(path,
                     [html = std::move(html)](const httplib::Request&, httplib::Response& res) {
                         res.set_content(html, "text/html");
                     });
    }
    httplib::Server& server() { return *server_; }
    std::string url(const std::string& path) const {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace hw::web::chromium::testing
