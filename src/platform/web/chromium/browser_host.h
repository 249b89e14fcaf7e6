#pragma once
// BrowserHost: one running Chromium with its protocol connection, and the routing of the
// browser's messages to the pages that live in it.
//
// At launch the host sets the browser up for embedding: target discovery (to see crashes and
// pop-ups), downloads saved into the downloads folder (downloads.h; denied when the folder
// cannot be made). Events of a page session go to that page; browser-level events are
// handled here: a crashed target is told to its page, a pop-up target (one whose opener is one
// of our pages) is closed at once (its page opens the URL in place, from its own
// Page.windowOpen event), a changed title is told to its page, a download is given its safe name
// once it has arrived and told to its page as it starts, is saved or fails. When the connection
// closes (the browser exited or was killed) every page is told that its browser is gone.
//
// Threads: send(), after() and the page registry may be used from any thread. The event
// handling runs on the connection's I/O thread. stop() must be called from a thread other
// than the I/O thread before the last reference goes away (ChromiumBackend does this on the
// main thread), so the host is never destroyed by its own thread.
//
// Ownership: the backend's browser slot owns the host; pages keep weak references.

#include "platform/web/chromium/browser_process.h"
#include "platform/web/chromium/cdp_connection.h"
#include "platform/web/chromium/frame_decoder.h"
#include "platform/web/chromium/frame_worker.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace hw {
class Log;
}

namespace hw::web::chromium {

class PageTarget;

class BrowserHost {
public:
    // Starts the browser; throws BrowserLaunchError. `log` is thread-safe and outlives the host.
    BrowserHost(const LaunchOptions& options, Log& log, std::filesystem::path downloadsFolder);
    ~BrowserHost();
    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

    void send(const std::string& method, Json params, const std::string& sessionId,
              ReplyHandler onReply, std::chrono::milliseconds timeout = kDefaultCommandTimeout) {
        connection_.send(method, std::move(params), sessionId, std::move(onReply), timeout);
    }
    void after(std::chrono::milliseconds delay, std::function<void()> task) {
        connection_.after(delay, std::move(task));
    }
    void failPending(const std::string& sessionId, const std::string& reason) {
        connection_.failPending(sessionId, reason);
    }
    // False once the browser has gone away.
    bool alive() const { return !connection_.isClosed(); }
    pid_t pid() const { return process_.pid(); }
    Log& log() const { return log_; }

    // Page registry: routes browser-level target events and session events.
    void addTarget(const std::string& targetId, const std::shared_ptr<PageTarget>& page);
    void addSession(const std::string& sessionId, const std::shared_ptr<PageTarget>& page);
    void removePage(const std::string& targetId, const std::string& sessionId);

    // Stops the I/O thread and lets the browser exit; call before the host is destroyed.
    // `wait`: wait for the process here (false: the destructor does it, so several browsers
    // can exit at the same time).
    void stop(bool wait);

    // Decodes a page's frames off the I/O thread. The pages of one browser are spread over a
    // few workers by their `lane` (any number that stays the same for a page), so windows that
    // animate at once decode at once, each page's frames still in order.
    FrameWorker& frames(std::size_t lane) { return *frames_[lane % frames_.size()]; }

private:
    void onEvent(CdpEvent event);
    void onDownloadBegin(const Json& params);
    void onDownloadProgress(const Json& params);
    void onClosed(const std::string& reason);
    std::shared_ptr<PageTarget> pageForTarget(const std::string& targetId);
    std::shared_ptr<PageTarget> pageForSession(const std::string& sessionId);

    Log& log_;
    BrowserProcess process_;
    FrameDecoder decoder_;  // I/O thread: notices over a page's last frame
    std::vector<std::unique_ptr<FrameWorker>> frames_;

    std::mutex mutex_;
    std::map<std::string, std::weak_ptr<PageTarget>> targets_;
    std::map<std::string, std::weak_ptr<PageTarget>> sessions_;
    bool stopped_ = false;

    // Downloads (I/O thread only): the folder, why it cannot be used ("" when it can), and
    // the downloads arriving, by the browser's id: their page and the name they will get.
    const std::filesystem::path downloadsFolder_;
    std::string downloadsRefused_;
    struct Download {
        std::weak_ptr<PageTarget> page;
        std::string name;
    };
    std::map<std::string, Download> downloads_;

    // Last: its I/O thread stops before the rest is destroyed. The frame workers, whose
    // handlers send commands, are stopped before it (stop()).
    CdpConnection connection_;
};

}  // namespace hw::web::chromium
