#pragma once
// Serves the start page (profile::Library's snapshot) over HTTP on a free loopback port, so
// that the web backend shows it as it shows any page, for the life of the server.
//
// The page lists the user's bookmarks and history, which no other program or user of the
// machine may read: it is served only under a random path known to this program alone
// (url() is "http://127.0.0.1:PORT/<128-bit token>/"); any other path is 404. It may not be
// framed by another page (a page cannot show it under its own controls).
//
// A thread of its own from construction to destruction; destroying it at any moment stops
// it and waits for the thread. The snapshot is shared with the library.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace hw::profile {
class StartPageSnapshot;
}

namespace hw::app {

class StartPageServer {
public:
    // Throws std::runtime_error when no loopback port can be bound.
    explicit StartPageServer(std::shared_ptr<const profile::StartPageSnapshot> page);
    ~StartPageServer();
    StartPageServer(const StartPageServer&) = delete;
    StartPageServer& operator=(const StartPageServer&) = delete;

    // The page's address, ending in "/".
    const std::string& url() const { return url_; }

private:
    std::shared_ptr<const profile::StartPageSnapshot> page_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    std::string url_;
};

}  // namespace hw::app
