/*
 * Gives each web view a page in a Chromium process and keeps that process running while pages need
 * it. createPage picks a slot, which stands for one browser, adds a new page target to it and
 * calls revive, which launches the browser if it is not running and opens targets that are gone.
 * The target gets a callback to the same revive, so a later use can bring a dead browser back.
 * Slots and targets refer to each other weakly; the returned page object shares ownership of the
 * target. attach must come before createPage, because slots and targets are built with its log.
 */
#include "platform/web/chromium/chromium_backend.h"

#include "platform/engine/asset_root.h"
#include "platform/engine/log.h"
#include "platform/web/chromium/base64.h"
#include "platform/web/chromium/browser_host.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace hw::web::chromium {

namespace {

// The web view's page: forwards to its target and closes it when the web view goes.
class ChromiumPage final : public WebPage {
public:
    explicit ChromiumPage(std::shared_ptr<PageTarget> target) : target_(std::move(target)) {}
    // Closes explicitly rather than relying on the last reference going; prune() forgets a target
    // that is Closed as well as one that no longer exists.
    ~ChromiumPage() override { target_->close(); }

    void loadUrl(const std::string& url) override { target_->loadUrl(url); }
    void reload() override { target_->reload(); }
    void goBack() override { target_->goBack(); }
    void goForward() override { target_->goForward(); }
    void canGoBack(BoolCallback answer) override { target_->canGoBack(std::move(answer)); }
    void canGoForward(BoolCallback answer) override { target_->canGoForward(std::move(answer)); }
    void resize(PageSize size) override { target_->resize(size); }
    void click(Vec2 pixel) override { target_->click(pixel); }
    void scroll(Vec2 delta, Vec2 pixel) override { target_->scroll(delta, pixel); }
    void keyInput(const std::string& key) override { target_->keyInput(key); }
    void touch(TouchType type, const std::vector<TouchPoint>& fingers, double seconds) override {
        target_->touch(type, fingers, seconds);
    }
    void answerDialog(bool accept, const std::string& promptText) override {
        target_->answerDialog(accept, promptText);
    }
    void blockDialogs() override { target_->blockDialogs(); }
    void stop() override { target_->stop(); }
    void answerPicker(const PickerAnswer& answer) override { target_->answerPicker(answer); }
    void press(PressType type, Vec2 pixel) override { target_->press(type, pixel); }
    void showContext(const KeyboardContext& context) override { target_->showContext(context); }

private:
    std::shared_ptr<PageTarget> target_;
};

}  // namespace

// One browser process and the pages it hosts; started (again) when a page needs it.
// Main thread only.
class ChromiumBackend::Slot {
public:
    // `settings` and `log` are kept by reference and must outlive the slot. `launch` is the slot's
    // own, because slots differ in their user data folder.
    Slot(const ChromiumSettings& settings, LaunchOptions launch, Log& log)
        : settings_(settings), launch_(std::move(launch)), log_(log) {}
    ~Slot() { stop(false); }

    // Pages that count against the browser's limit (keyboard pages do not).
    std::size_t webPages() {
        prune();
        return std::count_if(pages_.begin(), pages_.end(), [](const auto& weak) {
            auto page = weak.lock();
            return page && !page->isKeyboard();
        });
    }
    void add(const std::shared_ptr<PageTarget>& page) { pages_.push_back(page); }
    bool running() const { return host_ && host_->alive(); }
    // Needs a host: call it only after running() returned true, as browserPids() does.
    pid_t pid() const { return host_->pid(); }

    // Makes sure the browser runs and every page that lost its target opens again.
    void revive() {
        prune();
        // Without this, a callback from a page that has since closed would launch a browser with
        // nothing to show.
        if (pages_.empty()) return;
        if (!running()) {
            const bool restart = host_ != nullptr;
            if (host_) {
                // Waits here, unlike the destructor: the next browser starts with the same
                // launch_, and its user data folder serves one process at a time.
                host_->stop(true);
                host_.reset();
            }
            try {
                host_ = std::make_shared<BrowserHost>(launch_, log_, settings_.downloadsFolder);
                lastError_.clear();
            } catch (const std::exception& e) {
                // Each use of a page tries the launch again, so a message equal to the last one is
                // not logged twice. The pages are told every time, and a successful start clears
                // the memory, so a later failure is logged anew.
                if (lastError_ != e.what()) {
                    log_.error(std::string("Web view browser could not be started: ") + e.what());
                    lastError_ = e.what();
                }
                for (auto& weak : pages_) {
                    if (auto page = weak.lock()) page->showLaunchFailure(e.what());
                }
                return;
            }
            if (restart) {
                log_.info("Web browser restarted; opening " + std::to_string(pages_.size()) +
                          " page(s) again at their last addresses");
            }
        }
        for (auto& weak : pages_) {
            // Also reached when the browser was already running, which is how a page just added to
            // it gets opened.
            if (auto page = weak.lock()) page->openIfGone(host_);
        }
    }

    void stop(bool wait) {
        if (host_) host_->stop(wait);
    }

private:
    void prune() {
        std::erase_if(pages_, [](const std::weak_ptr<PageTarget>& weak) {
            auto page = weak.lock();
            return !page || page->state() == PageTarget::State::Closed;
        });
    }

    const ChromiumSettings& settings_;
    const LaunchOptions launch_;
    Log& log_;
    std::shared_ptr<BrowserHost> host_;
    std::vector<std::weak_ptr<PageTarget>> pages_;
    std::string lastError_;
};

ChromiumBackend::ChromiumBackend(ChromiumSettings settings) : settings_(std::move(settings)) {
    settings_.pagesPerBrowser = std::max(settings_.pagesPerBrowser, 0);
}

ChromiumBackend::~ChromiumBackend() {
    shutdown();
}

void ChromiumBackend::attach(const BackendContext& context) {
    log_ = context.log;
}

void ChromiumBackend::shutdown() {
    // Every browser is asked to exit first, so they all exit at the same time.
    for (auto& slot : slots_) slot->stop(false);
    // From here on the targets' weak references to their slot no longer lock, so a page that is
    // still around cannot start a browser again.
    slots_.clear();
}

std::vector<pid_t> ChromiumBackend::browserPids() const {
    std::vector<pid_t> pids;
    for (const auto& slot : slots_) {
        if (slot->running()) pids.push_back(slot->pid());
    }
    return pids;
}

std::shared_ptr<ChromiumBackend::Slot> ChromiumBackend::slotForNewPage(PageContent content) {
    // Joins the first browser even when that one is full, since webPages() leaves keyboard pages
    // out of the count.
    if (content == PageContent::Keyboard && !slots_.empty()) return slots_.front();
    const int limit = settings_.pagesPerBrowser;
    for (auto& slot : slots_) {
        // With a limit of 2, the third web page finds 2 < 2 false and gets a new slot; once a page
        // of the first slot closes, the next one goes there again. Slots stay in the list until
        // shutdown, so the front one keeps the user data folder.
        if (limit == 0 || slot->webPages() < static_cast<std::size_t>(limit)) return slot;
    }
    // The kept user data folder is the first browser's: a folder serves one browser at a time.
    LaunchOptions launch = settings_.launch;
    if (!slots_.empty()) launch.userDataDir.clear();
    return slots_.emplace_back(std::make_shared<Slot>(settings_, std::move(launch), *log_));
}

const std::string& ChromiumBackend::keyboardUrl() {
    if (!keyboardUrl_.empty()) return keyboardUrl_;
    std::filesystem::path page = settings_.keyboardPage;
    std::string missing;
    if (page.empty()) {
        try {
            page = assetRoot() / "keyboard" / "keyboard.html";
        } catch (const AssetRootError& e) {
            // Only noted here: the path stays empty, opening it fails below, and the shared error
            // branch logs this reason in place of a path.
            missing = e.what();
        }
    }
    std::ifstream in(page, std::ios::binary);
    std::stringstream html;
    html << in.rdbuf();
    if (!in || html.str().empty()) {
        log_->error("Web view keyboard page cannot be read: " +
                    (missing.empty() ? page.string() : missing));
        html.str(
            "<body style='background:#333;color:#fff;font:6vh sans-serif'>"
            "The keyboard page is missing.</body>");
    }
    // A data URL: the page needs no file access, and the browser cannot be pointed at files.
    keyboardUrl_ = "data:text/html;charset=utf-8;base64," + encodeBase64(html.str());
    return keyboardUrl_;
}

std::unique_ptr<WebPage> ChromiumBackend::createPage(const PageOptions& options,
                                                     std::shared_ptr<PageSink> sink) {
    if (!log_) throw std::logic_error("ChromiumBackend: createPage before attach");
    std::shared_ptr<Slot> slot = slotForNewPage(options.content);
    // A strong reference in the target's callback would keep the slot, and with it the browser,
    // alive for as long as the page exists.
    std::weak_ptr<Slot> weakSlot = slot;
    const std::string keyboard =
        options.content == PageContent::Keyboard ? keyboardUrl() : std::string();
    auto target = std::make_shared<PageTarget>(options, std::move(sink), *log_, keyboard,
                                               settings_.timeouts, [weakSlot] {
                                                   if (auto s = weakSlot.lock()) s->revive();
                                               });
    // Must precede revive(), which returns early for a slot without pages and opens only the pages
    // in its list. A failed launch is caught in there, so the caller still gets a page.
    slot->add(target);
    slot->revive();
    return std::make_unique<ChromiumPage>(std::move(target));
}

}  // namespace hw::web::chromium
