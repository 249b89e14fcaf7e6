#pragma once
// Serves a folder over HTTP on a free loopback port while a scenario runs, with a small
// search page (`/search?q=`) answered from the folder's own HTML pages, so searching works
// without a network, and `/slow?seconds=N`, an empty answer that comes only after N seconds
// (at most kMaxSlowSeconds), for pages that take long to load.
//
// The server listens on 127.0.0.1 only, on a thread of its own from construction to
// destruction. Destroying it at any moment, even before that thread has started to listen,
// stops it and waits for the thread.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace hw::app {

class SiteServer {
public:
    static constexpr double kMaxSlowSeconds = 60;

    // Serves on `port` when it is free, else (and for 0) on any free port. Throws
    // std::runtime_error when the folder is missing or no port can be bound.
    explicit SiteServer(std::filesystem::path folder, int port = 0);
    ~SiteServer();
    SiteServer(const SiteServer&) = delete;
    SiteServer& operator=(const SiteServer&) = delete;

    // "http://127.0.0.1:PORT"
    const std::string& baseUrl() const { return baseUrl_; }
    int port() const { return port_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    // Slow answers wait on this and end at once when the server stops.
    std::mutex slowMutex_;
    std::condition_variable slowWake_;
    bool stopping_ = false;
    std::string baseUrl_;
    int port_ = 0;
};

// The results page for a query over the HTML pages of a folder (exposed for tests).
std::string searchPage(const std::filesystem::path& folder, const std::string& query);

}  // namespace hw::app
