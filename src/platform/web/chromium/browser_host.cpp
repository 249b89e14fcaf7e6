/*
 * Starts the browser, configures it over the protocol connection and turns its events into calls
 * on pages. Events arrive in onEvent: those with a session id go to that session's page, the rest
 * are matched by target id or download id. The target and session maps are shared between threads
 * and guarded by the mutex, while the download map belongs to event handling alone and takes no
 * lock. Pages are held weakly, so a lookup may find nothing.
 */
#include "platform/web/chromium/browser_host.h"

#include "platform/engine/log.h"
#include "platform/web/chromium/downloads.h"
#include "platform/web/chromium/page_target.h"
#include "platform/web/log_text.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace hw::web::chromium {

namespace {

// A JPEG page frame takes a few milliseconds to decode: with several windows animating at 60
// frames/s one thread would fall behind, so a browser has a few (a quarter of the cores, 1-4).
std::vector<std::unique_ptr<FrameWorker>> makeFrameWorkers() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::unique_ptr<FrameWorker>> workers;
    // Integer division and the clamp give 1 worker for 2 cores, 3 for 12 and 4 for 64. The count
    // is never 0, which BrowserHost::frames needs because it takes the lane modulo the count.
    for (unsigned i = 0; i < std::clamp(cores / 4, 1u, 4u); ++i) {
        workers.push_back(std::make_unique<FrameWorker>());
    }
    return workers;
}

}  // namespace

// Members are built in declaration order, so the process exists before the connection takes its
// pipe ends, and the connection, declared last, finds the state that its callbacks use already
// built.
BrowserHost::BrowserHost(const LaunchOptions& options, Log& log,
                         std::filesystem::path downloadsFolder)
    : log_(log),
      process_(options),
      frames_(makeFrameWorkers()),
      downloadsFolder_(std::move(downloadsFolder)),
      connection_(process_.commandFd(), process_.eventFd(),
                  {[this](CdpEvent e) { onEvent(std::move(e)); },
                   [this](const std::string& reason) { onClosed(reason); }}) {
    auto logFailure = [this](CdpReply r) {
        if (!r.ok()) log_.error("Web browser set-up failed: " + r.error->message);
    };
    // Target events tell about crashes and pop-ups.
    send("Target.setDiscoverTargets", {{"discover", true}, {"filter", {{{"type", "page"}}}}}, {},
         logFailure);
    // Downloads arrive under the browser's own ids in the downloads folder and are named once
    // they are complete (onDownloadProgress). Without a usable folder they are refused, and
    // each one says why.
    std::error_code ec;
    std::filesystem::create_directories(downloadsFolder_, ec);
    if (ec || !std::filesystem::is_directory(downloadsFolder_, ec)) {
        downloadsRefused_ = "the downloads folder " + downloadsFolder_.string() +
                            " cannot be made" + (ec ? ": " + ec.message() : "");
        log_.warning("Web view downloads are refused: " + downloadsRefused_);
        send("Browser.setDownloadBehavior", {{"behavior", "deny"}, {"eventsEnabled", true}}, {},
             logFailure);
    } else {
        send("Browser.setDownloadBehavior",
             {{"behavior", "allowAndName"},
              {"downloadPath", downloadsFolder_.string()},
              {"eventsEnabled", true}},
             {}, logFailure);
    }
}

BrowserHost::~BrowserHost() {
    stop(false);
}

// The flag goes up first, so that a closing of the connection caused by this call is not taken by
// onClosed for a crash. The destructor calls this again, so a host already stopped goes through
// the steps a second time.
void BrowserHost::stop(bool wait) {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    for (auto& worker : frames_) worker->stop();
    connection_.stop();
    if (wait) {
        process_.shutdown();
    } else {
        process_.closeCommandPipe();
    }
}

void BrowserHost::addTarget(const std::string& targetId, const std::shared_ptr<PageTarget>& page) {
    std::lock_guard lock(mutex_);
    targets_[targetId] = page;
}

void BrowserHost::addSession(const std::string& sessionId,
                             const std::shared_ptr<PageTarget>& page) {
    std::lock_guard lock(mutex_);
    sessions_[sessionId] = page;
}

void BrowserHost::removePage(const std::string& targetId, const std::string& sessionId) {
    std::lock_guard lock(mutex_);
    targets_.erase(targetId);
    sessions_.erase(sessionId);
}

// The strong reference is taken under the lock and returned, so the page cannot die while the
// caller uses it after the lock is gone. Null means an unknown id or a page already destroyed.
std::shared_ptr<PageTarget> BrowserHost::pageForTarget(const std::string& targetId) {
    std::lock_guard lock(mutex_);
    auto it = targets_.find(targetId);
    return it == targets_.end() ? nullptr : it->second.lock();
}

std::shared_ptr<PageTarget> BrowserHost::pageForSession(const std::string& sessionId) {
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(sessionId);
    return it == sessions_.end() ? nullptr : it->second.lock();
}

void BrowserHost::onEvent(CdpEvent event) {
    if (!event.sessionId.empty()) {
        // Session events end here even when no page is found, so a late event of a removed page is
        // dropped and not read as a browser-level one.
        if (auto page = pageForSession(event.sessionId)) page->onEvent(event);
        return;
    }
    const Json& p = event.params;
    if (event.method == "Target.targetCrashed") {
        if (auto page = pageForTarget(p.value("targetId", ""))) {
            page->onCrashed(p.value("status", "crashed"), decoder_);
        }
    } else if (event.method == "Target.targetCreated") {
        // A pop-up of one of our pages would open as a tab over its opener and hide it; the
        // opener's page loads the pop-up's URL itself (Page.windowOpen), so close it.
        const Json& info = p["targetInfo"];
        const std::string opener = info.value("openerId", "");
        if (!opener.empty() && pageForTarget(opener) &&
            !pageForTarget(info.value("targetId", ""))) {
            send("Target.closeTarget", {{"targetId", info.value("targetId", "")}}, {}, {});
        }
    } else if (event.method == "Target.targetInfoChanged") {
        // Discovery reports every change of a target's title and URL; the title is the page's.
        const Json& info = p["targetInfo"];
        if (auto page = pageForTarget(info.value("targetId", ""))) {
            page->onTitle(info.value("url", ""), info.value("title", ""));
        }
    } else if (event.method == "Target.detachedFromTarget") {
        const std::string sessionId = p.value("sessionId", "");
        if (auto page = pageForSession(sessionId)) {
            // Unregistered first, so lookups no longer find the page by the time it is told; the
            // local reference keeps it alive through the call.
            removePage(page->targetId(), sessionId);
            page->onDetached(decoder_);
        }
    } else if (event.method == "Browser.downloadWillBegin") {
        onDownloadBegin(p);
    } else if (event.method == "Browser.downloadProgress") {
        onDownloadProgress(p);
    }
}

// A refused download is reported as failed at once and not recorded; an accepted one is recorded
// under its guid, by which onDownloadProgress finds it. Without a matching page it is still
// logged, and only the report is left out.
void BrowserHost::onDownloadBegin(const Json& p) {
    // A page's download belongs to its main frame, whose id is the page target's.
    const std::shared_ptr<PageTarget> page = pageForTarget(p.value("frameId", ""));
    const std::string name = safeFileName(p.value("suggestedFilename", ""));
    PageDownload download{.fileName = name, .folder = downloadsFolder_.string()};
    if (!downloadsRefused_.empty()) {
        log_.warning("Web view refused a download: " + forLog(p.value("url", "")) + " (" +
                     downloadsRefused_ + ")");
        download.state = DownloadState::Failed;
        download.error = downloadsRefused_;
    } else {
        log_.info("Web view downloads " + forLog(p.value("url", "")) + " as " + forLog(name));
        downloads_[p.value("guid", "")] = {page, name};
    }
    if (page) page->reportDownload(std::move(download));
}

void BrowserHost::onDownloadProgress(const Json& p) {
    const std::string state = p.value("state", "");
    if (state != "completed" && state != "canceled") return;
    const std::string guid = p.value("guid", "");
    const auto it = downloads_.find(guid);
    // Refused downloads were never recorded, so their end stops here and the page gets no second
    // report.
    if (it == downloads_.end()) return;
    const Download done = std::move(it->second);
    downloads_.erase(it);
    PageDownload download{.fileName = done.name, .folder = downloadsFolder_.string()};
    if (state == "canceled") {
        download.state = DownloadState::Failed;
        download.error = "the download was cancelled or the connection was lost";
    } else {
        try {
            // The browser stored the file under its guid. keepDownload gets the wanted name and
            // returns the path of the kept file, and the name reported is taken from that path,
            // not from the one wanted.
            const std::filesystem::path kept = keepDownload(downloadsFolder_ / guid, done.name);
            download.state = DownloadState::Saved;
            download.fileName = kept.filename().string();
        } catch (const std::filesystem::filesystem_error& e) {
            download.state = DownloadState::Failed;
            download.error = std::string("it could not be kept: ") + e.code().message();
        }
    }
    if (download.state == DownloadState::Saved) {
        log_.info("Web view saved a download as " + forLog(download.fileName) + " in " +
                  forLog(download.folder));
    } else {
        log_.warning("Web view download of " + forLog(download.fileName) +
                     " failed: " + download.error);
    }
    if (auto page = done.page.lock()) page->reportDownload(std::move(download));
}

// Collects the pages under the lock and calls them after releasing it: the mutex is not recursive,
// so a page that called back into the registry would otherwise deadlock. The maps are emptied
// before the calls, so a page registered during them stays registered.
void BrowserHost::onClosed(const std::string& reason) {
    std::vector<std::shared_ptr<PageTarget>> pages;
    {
        std::lock_guard lock(mutex_);
        // An end that stop() asked for is neither logged nor told to the pages.
        if (stopped_) return;
        for (auto& [id, weak] : targets_) {
            if (auto page = weak.lock()) pages.push_back(page);
        }
        targets_.clear();
        sessions_.clear();
    }
    // The pages first: once the line is logged, every one of them opens again when used.
    for (auto& page : pages) page->onBrowserGone(decoder_);
    log_.error("Web browser process ended unexpectedly (" + reason +
               "); its pages open again when next used");
    if (const std::string tail = process_.stderrTail(); !tail.empty()) {
        log_.info("Web browser's last output: " + forLog(tail, 300));
    }
}

}  // namespace hw::web::chromium
