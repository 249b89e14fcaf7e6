#pragma once
// ChromiumBackend: web views that show real pages, rendered by headless Chromium.
//
//   ChromiumSettings settings;                       // Chromium found on PATH or through
//   settings.launch.executable = "/opt/chromium/chrome";  // $HOVERWEB_CHROMIUM or this
//   hw::web::installWebPlatform(engine, std::make_unique<ChromiumBackend>(settings));
//
// One browser is started on first use, with the kept user data folder the launch options name
// (settings.launch.userDataDir: cookies and logins survive) or else a fresh temporary profile
// that is removed when it exits, and driven over the DevTools pipe (never a TCP port). Every web
// view gets a page target, a tab of the browser's window (see PageTarget), and by default every web
// view and the keyboard page live in that one browser and its one profile, as in a desktop browser:
// a cookie set in one window is seen by the next, and the pages share the browser's memory. A
// browser composites and captures all its pages' frames on one thread and so shares its
// frame rate among them; the setting `pagesPerBrowser` limits how many web pages one browser
// hosts, and further pages go to another browser process (which has a temporary profile of its
// own, so its pages are signed in separately). Keyboard pages, which draw only when a key is
// pressed, join the first browser.
//
// A browser that exits is restarted when one of its pages is next used, and its pages are
// opened again at their last URLs. When Chromium cannot be started, the log says what is
// missing and the pages show a notice; every later use tries again.
//
// Threads: the WebViewBackend interface is main-thread only and never blocks on a browser;
// each browser has an I/O thread of its own (see BrowserHost). Ownership: the web platform
// owns the backend, the backend owns its browsers; pages outlive neither in any harmful way
// (they hold weak references).

#include "platform/web/chromium/browser_process.h"
#include "platform/web/chromium/downloads.h"
#include "platform/web/chromium/page_target.h"
#include "platform/web/web_view_backend.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace hw::web::chromium {

class BrowserHost;

struct ChromiumSettings {
    LaunchOptions launch;
    // 0: every web page in one browser. N > 0: at most N web pages per browser process.
    int pagesPerBrowser = 0;
    // The on-screen keyboard page; empty: the bundled keyboard/keyboard.html in the asset
    // folder (platform/engine/asset_root.h), looked up when the keyboard first opens.
    std::filesystem::path keyboardPage;
    // Where downloads are saved (downloads.h): by default the user's download folder.
    std::filesystem::path downloadsFolder = defaultDownloadsFolder();
    PageTimeouts timeouts;
};

class ChromiumBackend final : public WebViewBackend {
public:
    explicit ChromiumBackend(ChromiumSettings settings = {});
    ~ChromiumBackend() override;

    std::string_view name() const override { return "chromium"; }
    void attach(const BackendContext& context) override;
    std::unique_ptr<WebPage> createPage(const PageOptions& options,
                                        std::shared_ptr<PageSink> sink) override;
    void shutdown() override;

    // Process ids of the running browsers (diagnostics and tests).
    std::vector<pid_t> browserPids() const;

private:
    class Slot;
    std::shared_ptr<Slot> slotForNewPage(PageContent content);
    const std::string& keyboardUrl();

    ChromiumSettings settings_;
    Log* log_ = nullptr;
    std::vector<std::shared_ptr<Slot>> slots_;
    std::string keyboardUrl_;
};

}  // namespace hw::web::chromium
