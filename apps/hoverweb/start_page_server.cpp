/*
 * Serves one HTML page from a thread of its own at a random loopback address. The constructor
 * registers the single route, binds the port and builds the address before the thread starts, so
 * url() is ready once construction ends. The destructor waits until the server can be stopped,
 * then joins the thread.
 */
#include "apps/hoverweb/start_page_server.h"

#include "profile/library.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <stdexcept>

namespace hw::app {

namespace {

std::string randomToken() {
    std::random_device device;  // the kernel's random source
    std::string token;
    for (int i = 0; i < 4; ++i) {
        // Room for eight hex digits and the closing NUL. Zero padding keeps each part at eight, so
        // four parts make 32 digits, or 128 bits.
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        token += part;
    }
    return token;
}

}  // namespace

StartPageServer::StartPageServer(std::shared_ptr<const profile::StartPageSnapshot> page)
    : page_(std::move(page)), server_(std::make_unique<httplib::Server>()) {
    const std::string path = "/" + randomToken() + "/";
    server_->Get(path, [this](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "no-store");
        res.set_header("X-Frame-Options", "DENY");
        res.set_header("Content-Security-Policy",
                       "default-src 'none'; style-src 'unsafe-inline'; script-src "
                       "'unsafe-inline'; frame-ancestors 'none'; form-action 'none'");
        res.set_content(page_->html(), "text/html; charset=utf-8");
    });
    const int port = server_->bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("cannot bind a loopback port for the start page");
    url_ = "http://127.0.0.1:" + std::to_string(port) + path;
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        // Also set when listening fails at once, so the destructor's wait still ends.
        listenEnded_ = true;
    });
}

StartPageServer::~StartPageServer() {
    // stop() only ends a server that is listening already (see SiteServer).
    while (!server_->is_running() && !listenEnded_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server_->stop();
    // The handler reads page_ through `this`, so the thread must end before the members are
    // destroyed.
    thread_.join();
}

}  // namespace hw::app
