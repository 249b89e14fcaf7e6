#include "platform/web/chromium/page_target.h"

#include "platform/engine/key_string.h"
#include "platform/engine/log.h"
#include "platform/web/chromium/browser_host.h"
#include "platform/web/chromium/internal/field_script.h"
#include "platform/web/chromium/internal/keyboard_page.h"
#include "platform/web/chromium/internal/mobile_device.h"
#include "platform/web/chromium/internal/navigation_history.h"
#include "platform/web/chromium/internal/picker_script.h"
#include "platform/web/chromium/internal/pop_up.h"
#include "platform/web/chromium/internal/refused_page.h"
#include "platform/web/chromium/key_input.h"
#include "platform/web/chromium/page_notice.h"
#include "platform/web/chromium/url_policy.h"
#include "platform/web/log_text.h"

#include <algorithm>
#include <atomic>

namespace hw::web::chromium {

namespace {

// The binding the keyboard page calls with each key string.
constexpr const char* kKeyBinding = "hoverwebKey";
constexpr int kJpegQuality = 80;
// Commands refused while a navigation moves the page to another renderer process are sent
// again this often, this far apart.
constexpr int kSwapRetries = 25;
constexpr std::chrono::milliseconds kSwapRetryDelay{20};
// Error pages of refused addresses whose address is still shown when they come back.
constexpr std::size_t kRefusedPagesKept = 16;
// How often frames may ask the page for its focused field (input asks at once).
constexpr std::chrono::milliseconds kFieldPollInterval{100};

// Pages take turns on their browser's frame workers.
std::size_t nextFrameLane() {
    static std::atomic<std::size_t> lanes{0};
    return lanes++;
}

PageSize atLeastOnePixel(PageSize s) {
    return {std::max(s.width, 1), std::max(s.height, 1)};
}

bool refusedBySwap(const CdpReply& reply) {
    return reply.error && reply.error->kind == CdpError::Kind::Protocol &&
           reply.error->message.ends_with("Not attached to an active page");
}

DialogKind dialogKind(const std::string& type) {
    if (type == "confirm") return DialogKind::Confirm;
    if (type == "prompt") return DialogKind::Prompt;
    if (type == "beforeunload") return DialogKind::BeforeUnload;
    return DialogKind::Alert;
}

}  // namespace

template <class... Args, class Handler>
auto PageTarget::ifCurrentLocked(Handler handler) {
    return [this, weak = weak_from_this(), epoch = epoch_,
            handler = std::move(handler)](Args... args) mutable -> bool {
        const std::shared_ptr<PageTarget> alive = weak.lock();  // `this` while it runs
        if (!alive) return false;
        MutexLock lock(mutex_);
        if (epoch_ != epoch) return false;
        if constexpr (std::is_void_v<std::invoke_result_t<Handler&, Args...>>) {
            handler(std::forward<Args>(args)...);
            return true;
        } else {
            return handler(std::forward<Args>(args)...);
        }
    };
}

template <class Task>
void PageTarget::afterLocked(std::chrono::milliseconds delay, Task task) {
    if (auto host = host_.lock()) host->after(delay, ifCurrentLocked<>(std::move(task)));
}

PageTarget::PageTarget(const PageOptions& options, std::shared_ptr<PageSink> sink, Log& log,
                       std::string keyboardUrl, PageTimeouts timeouts, std::function<void()> revive)
    : content_(options.content),
      sink_(std::move(sink)),
      log_(log),
      keyboardUrl_(std::move(keyboardUrl)),
      timeouts_(timeouts),
      revive_(std::move(revive)),
      frameLane_(nextFrameLane()),
      frames_(atLeastOnePixel(options.size)) {}

PageTarget::State PageTarget::state() const {
    MutexLock lock(mutex_);
    return state_;
}

std::string PageTarget::targetId() const {
    MutexLock lock(mutex_);
    return targetId_;
}

// --- life ----------------------------------------------------------------------------------

void PageTarget::openIfGone(const std::shared_ptr<BrowserHost>& host) {
    MutexLock lock(mutex_);
    if (state_ != State::Gone) return;
    state_ = State::Opening;
    host_ = host;
    ++epoch_;
    targetId_.clear();
    sessionId_.clear();
    mainFrameId_.clear();
    hangReported_ = false;
    pendingUrl_ = isKeyboard() ? keyboardUrl_ : url_;
    fieldAsked_ = fieldAgain_ = false;
    // Nothing the last target had in flight comes back for this one.
    dialogs_ = DialogHoldBack();
    frames_.reopen();
    auto failed = ifCurrentLocked<const CdpError&>([this](const CdpError& error) REQUIRES(mutex_) {
        log_.error("Web view page could not be created: " + error.message);
        state_ = State::Gone;
    });
    auto created = ifCurrentLocked<const std::string&>(
        [this, weakHost = std::weak_ptr(host)](const std::string& targetId) REQUIRES(mutex_) {
            auto host = weakHost.lock();
            if (!host || state_ != State::Opening) return false;
            createdLocked(host, targetId);
            return true;
        });
    // A tab in the browser's one window (the browser opens it on the first). The browser
    // composites every window and captures every screencast on one thread of its GPU
    // process; a window per page would add a full-size draw of each page to that thread, and
    // three animated windows would lose a quarter of their frame rate to it. Of a window only
    // the front tab is drawn; the others keep rendering through focus emulation (set up on
    // attach), and each page has its own size through the device-metrics override, whatever
    // the window's.
    host->send("Target.createTarget", {{"url", "about:blank"}}, {},
               [failed, created, weakHost = std::weak_ptr(host)](CdpReply reply) mutable {
                   if (!reply.ok()) {
                       failed(*reply.error);
                       return;
                   }
                   const std::string targetId = reply.result.value("targetId", "");
                   if (created(targetId)) return;
                   // Closed while it was being made.
                   if (auto host = weakHost.lock()) {
                       host->send("Target.closeTarget", {{"targetId", targetId}}, {}, {});
                   }
               });
}

void PageTarget::createdLocked(const std::shared_ptr<BrowserHost>& host,
                               const std::string& targetId) {
    targetId_ = targetId;
    host->addTarget(targetId, shared_from_this());
    host->send(
        "Target.attachToTarget", {{"targetId", targetId}, {"flatten", true}}, {},
        ifCurrentLocked<CdpReply>([this](CdpReply attached) REQUIRES(mutex_) {
            if (!attached.ok()) {
                log_.error("Web view page could not be attached: " + attached.error->message);
                state_ = State::Gone;
                return;
            }
            attachedLocked(attached.result.value("sessionId", ""));
        }));
}

void PageTarget::attachedLocked(const std::string& sessionId) {
    if (state_ != State::Opening) return;
    auto host = host_.lock();
    if (!host) return;
    sessionId_ = sessionId;
    host->addSession(sessionId, shared_from_this());
    // The browser answers these out of order (Page.enable only after a first load), so the
    // page is ready when every one of them has been answered.
    auto left = std::make_shared<int>(0);
    auto answered = [this, left](const CdpReply& r) REQUIRES(mutex_) {
        if (!r.ok()) log_.error("Web view page set-up failed: " + r.error->message);
        if (--*left == 0) becomeReadyLocked();
    };
    auto setUp = [&](const std::string& method, Json params) REQUIRES(mutex_) {
        ++*left;
        sendLocked(method, std::move(params), ifCurrentLocked<const CdpReply&>(answered));
    };
    setUp("Page.enable", {});
    if (isKeyboard()) {
        // Runtime first, or the binding is lost on navigation. Web pages do without it (it
        // would send every console message and script context over the pipe).
        setUp("Runtime.enable", {});
        setUp("Runtime.addBinding", {{"name", kKeyBinding}});
    }
    // Pages keep rendering and show focus as if each were the front tab.
    setUp("Emulation.setFocusEmulationEnabled", {{"enabled", true}});
    if (!isKeyboard()) {
        // Web pages see a phone: touch points and a mobile agent of this browser's version.
        setUp("Emulation.setTouchEmulationEnabled",
              {{"enabled", true}, {"maxTouchPoints", kTouchPoints}});
        // Selects, date, time, colour and file fields are chosen in the window.
        setUp("Page.addScriptToEvaluateOnNewDocument", {{"source", pickerScript()}});
        // The focused text field is told to the window.
        setUp("Page.addScriptToEvaluateOnNewDocument", {{"source", fieldScript()}});
        ++*left;
        host->send("Browser.getVersion", {}, {},
                   ifCurrentLocked<const CdpReply&>(
                       [this, answered](const CdpReply& version) REQUIRES(mutex_) {
                           const std::string agent = mobileUserAgent(
                               version.ok() ? version.result.value("userAgent", "") : "");
                           sendLocked("Emulation.setUserAgentOverride",
                                      {{"userAgent", agent}, {"platform", "Linux armv8l"}},
                                      ifCurrentLocked<const CdpReply&>(answered));
                       }));
    }
    applySizeLocked();
    startScreencastLocked();
}

void PageTarget::becomeReadyLocked() {
    if (state_ != State::Opening) return;
    state_ = State::Ready;
    if (!std::exchange(initializedReported_, true)) sink_->initialized();
    applySizeLocked();  // resized while opening
    if (!pendingUrl_.empty()) navigateLocked(std::exchange(pendingUrl_, {}));
}

void PageTarget::goneLocked() {
    state_ = State::Gone;
    ++epoch_;
    dialogGoneLocked();
    reportLoadLocked(load_.ended());
}

bool PageTarget::reviveIfGone(const std::string* url) {
    {
        MutexLock lock(mutex_);
        if (state_ == State::Closed) return false;
        if (state_ != State::Gone) return true;
        if (url) url_ = *url;
    }
    revive_();  // restarts the browser if needed and opens this page again at url_
    return true;
}

void PageTarget::showNoticeLocked(FrameDecoder& decoder, const std::string& text) {
    DecodedFrame frame;
    std::string error;
    const std::string& last = frames_.lastJpeg();
    if (last.empty() || !decoder.decodeBase64Jpeg(last, frame, error)) frame = {};
    const PageSize size = frames_.size();
    drawNotice(frame, frame.width > 0 ? frame.width : size.width,
               frame.height > 0 ? frame.height : size.height, text);
    sink_->frame(frame.width, frame.height, std::move(frame.rgba));
}

void PageTarget::showLaunchFailure(const std::string& message) {
    MutexLock lock(mutex_);
    if (state_ == State::Closed) return;
    state_ = State::Gone;
    DecodedFrame frame;
    drawNotice(frame, frames_.size().width, frames_.size().height,
               "The web browser could not be started.\n" + message.substr(0, 60));
    sink_->frame(frame.width, frame.height, std::move(frame.rgba));
}

void PageTarget::onCrashed(const std::string& status, FrameDecoder& decoder) {
    MutexLock lock(mutex_);
    if (state_ != State::Ready && state_ != State::Opening) return;
    auto host = host_.lock();
    if (host) host->failPending(sessionId_, "the page crashed");
    dialogGoneLocked();
    reportLoadLocked(load_.ended());
    if (state_ == State::Opening) {
        // Not set up yet: start over on the next use.
        state_ = State::Gone;
        ++epoch_;
        if (host) host->send("Target.closeTarget", {{"targetId", targetId_}}, {}, {});
        log_.warning("Web view page crashed (" + status + ") while opening");
        return;
    }
    state_ = State::Crashed;
    if (isKeyboard()) {
        // Nothing on the keyboard can reload it, so it reloads by itself.
        log_.warning("Web view keyboard page crashed (" + status + "); it reloads");
        sendLocked("Page.reload", {{"ignoreCache", false}}, {}, timeouts_.navigate);
        return;
    }
    log_.warning("Web view page crashed (" + status + "): " + forLog(url_) +
                 "; it reloads on the next navigation or reload");
    showNoticeLocked(decoder, "This page has crashed.\nReload to try again.");
}

void PageTarget::requestTitleLocked() {
    if (isKeyboard()) return;
    auto host = host_.lock();
    if (!host) return;
    // The title once the page has loaded, from the browser's record of the tab: its target
    // info names a page by its address until the document sets a title, and the discovery
    // events do not tell every later change. Asked of the browser, so the page does no work
    // for it.
    host->send("Target.getTargetInfo", {{"targetId", targetId_}}, {},
               ifCurrentLocked<CdpReply>([this](CdpReply reply) REQUIRES(mutex_) {
                   if (!reply.ok() || isKeyboard()) return;
                   const Json& info = reply.result["targetInfo"];
                   if (!info.is_object()) return;
                   sink_->titleChanged(info.value("url", ""), info.value("title", ""));
               }));
}

void PageTarget::onTitle(const std::string& url, const std::string& title) {
    MutexLock lock(mutex_);
    if (isKeyboard() || state_ == State::Closed) return;
    sink_->titleChanged(url, title);
}

void PageTarget::onDetached(FrameDecoder& decoder) {
    MutexLock lock(mutex_);
    if (state_ == State::Closed || state_ == State::Gone) return;
    goneLocked();
    if (auto host = host_.lock()) host->failPending(sessionId_, "the page was closed");
    log_.warning("Web view page was closed by the browser: " + forLog(url_) +
                 "; it opens again when used");
    showNoticeLocked(decoder, "This page was closed.\nIt opens again when used.");
}

void PageTarget::onBrowserGone(FrameDecoder& decoder) {
    MutexLock lock(mutex_);
    if (state_ == State::Closed) return;
    goneLocked();
    host_.reset();
    showNoticeLocked(decoder, "The web browser stopped.\nThis page opens again when used.");
}

void PageTarget::close() {
    std::string targetId, sessionId;
    std::shared_ptr<BrowserHost> host;
    {
        MutexLock lock(mutex_);
        if (state_ == State::Closed) return;
        state_ = State::Closed;
        ++epoch_;
        targetId = std::exchange(targetId_, {});
        sessionId = std::exchange(sessionId_, {});
        host = host_.lock();
        host_.reset();
    }
    if (!host) return;
    host->removePage(targetId, sessionId);
    // Closing the target skips beforeunload prompts, so a page cannot hold its web view open.
    if (!targetId.empty()) host->send("Target.closeTarget", {{"targetId", targetId}}, {}, {});
    if (!sessionId.empty()) host->failPending(sessionId, "the web view was closed");
}

// --- commands ------------------------------------------------------------------------------

bool PageTarget::sendLocked(const std::string& method, Json params, ReplyHandler onReply,
                            std::chrono::milliseconds timeout) {
    return sendAttemptLocked(method, std::move(params), std::move(onReply),
                             timeout.count() > 0 ? timeout : timeouts_.command, kSwapRetries);
}

bool PageTarget::sendAttemptLocked(const std::string& method, Json params, ReplyHandler onReply,
                                   std::chrono::milliseconds timeout, int retries) {
    auto host = host_.lock();
    if (!host || sessionId_.empty()) return false;
    auto noted =
        ifCurrentLocked<const CdpReply&>([this, dialogs = dialogs_.opened()](const CdpReply& reply)
                                             REQUIRES(mutex_) { noteReplyLocked(dialogs, reply); });
    std::function<bool()> again;
    if (retries > 0) {
        again =
            ifCurrentLocked<>([this, method, params, onReply, timeout, retries]() REQUIRES(mutex_) {
                return sendAttemptLocked(method, params, onReply, timeout, retries - 1);
            });
    }
    host->send(
        method, std::move(params), sessionId_,
        [noted, again, onReply, weakHost = std::weak_ptr(host)](CdpReply reply) mutable {
            // While a navigation moves the page to another renderer process, the page's
            // commands are refused for a moment; they are sent again, in order.
            auto host = weakHost.lock();
            if (again && host && refusedBySwap(reply)) {
                host->after(kSwapRetryDelay, [again, onReply, reply]() mutable {
                    if (!again() && onReply) onReply(std::move(reply));  // gone: given up
                });
                return;
            }
            noted(reply);
            if (onReply) onReply(std::move(reply));
        },
        timeout);
    return true;
}

void PageTarget::noteReplyLocked(std::uint64_t dialogs, const CdpReply& reply) {
    if (state_ != State::Ready) return;
    if (reply.error && reply.error->kind == CdpError::Kind::Timeout) {
        // The input that opened a dialog is answered only after the user answered it.
        if (dialogs_.isOpen() || dialogs != dialogs_.opened()) return;
        if (!std::exchange(hangReported_, true)) {
            log_.warning("Web view page is not responding: " + forLog(url_));
        }
    } else if (reply.ok() && std::exchange(hangReported_, false)) {
        log_.info("Web view page is responding again: " + forLog(url_));
    }
}

// --- navigation ----------------------------------------------------------------------------

void PageTarget::loadUrl(const std::string& address) {
    std::string url = address;
    if (auto why = refuseUrl(address)) {
        // An error page takes its place; the address it reports is the refused one.
        log_.warning("Web view refused to open " + forLog(address) + ": " + *why);
        url = refusedPageUrl(address, *why);
        MutexLock lock(mutex_);
        // Kept while the pages may be in the history; the oldest go first.
        if (refused_.size() >= kRefusedPagesKept) refused_.erase(refused_.begin());
        refused_.emplace_back(url, address);
    }
    if (!reviveIfGone(&url)) return;
    MutexLock lock(mutex_);
    switch (state_) {
        case State::Opening:
            pendingUrl_ = url_ = url;
            break;
        case State::Ready:
        case State::Crashed:  // navigating recovers a crashed page
            navigateLocked(url);
            break;
        case State::Gone:  // the browser could not be started; kept for the next attempt
            url_ = url;
            break;
        case State::Closed:
            break;
    }
}

void PageTarget::navigateLocked(const std::string& url) {
    url_ = url;
    if (!holdForDialogLocked([this, url]() REQUIRES(mutex_) { navigateNowLocked(url); })) {
        navigateNowLocked(url);
    }
}

void PageTarget::navigateNowLocked(const std::string& url) {
    url_ = url;
    if (state_ == State::Crashed) {
        log_.info("Web view page reloads after its crash: " + forLog(url));
    }
    sendLocked(
        "Page.navigate", {{"url", url}},
        ifCurrentLocked<const CdpReply&>([this, url](const CdpReply& reply) REQUIRES(mutex_) {
            if (reply.error && reply.error->kind == CdpError::Kind::Protocol) {
                log_.warning("Web view could not open " + forLog(url) + ": " +
                             reply.error->message);
            } else if (reply.ok() && reply.result.contains("errorText") &&
                       !reply.result.value("isDownload", false)) {
                // The browser shows its own error page; the URL change still comes.
                log_.info("Web view page failed to load " + forLog(url) + ": " +
                          reply.result.value("errorText", ""));
            }
        }),
        timeouts_.navigate);
}

void PageTarget::reload() {
    if (!reviveIfGone(nullptr)) return;  // a page opened again loads its last URL anyway
    MutexLock lock(mutex_);
    if (state_ == State::Crashed) {
        log_.info("Web view page reloads after its crash: " + forLog(url_));
    }
    if (state_ == State::Ready || state_ == State::Crashed) reloadLocked();
}

void PageTarget::reloadLocked() {
    if (!holdForDialogLocked([this]() REQUIRES(mutex_) { reloadNowLocked(); })) reloadNowLocked();
}

void PageTarget::reloadNowLocked() {
    sendLocked("Page.reload", {{"ignoreCache", false}}, {}, timeouts_.navigate);
}

void PageTarget::historyStep(int direction) {
    if (!reviveIfGone(nullptr)) return;
    MutexLock lock(mutex_);
    if (state_ != State::Ready) return;
    if (holdForDialogLocked([this, direction]()
                                REQUIRES(mutex_) { historyStepLocked(direction); })) {
        return;
    }
    historyStepLocked(direction);
}

void PageTarget::historyStepLocked(int direction) {
    sendLocked(
        "Page.getNavigationHistory", {},
        ifCurrentLocked<const CdpReply&>([this, direction](const CdpReply& reply) REQUIRES(mutex_) {
            const Json* entry = historyEntry(reply.result, direction);
            if (!entry || state_ != State::Ready) return;
            sendLocked("Page.navigateToHistoryEntry", {{"entryId", entry->value("id", 0)}});
        }));
}

void PageTarget::canGo(int direction, BoolCallback answer) {
    bool sent = false;
    {
        MutexLock lock(mutex_);
        if (state_ == State::Ready) {
            sent = sendLocked("Page.getNavigationHistory", {}, [answer, direction](CdpReply r) {
                answer(historyEntry(r.result, direction) != nullptr);
            });
        }
    }
    if (!sent) answer(false);  // no live page: no history to step through
}

void PageTarget::stop() {
    MutexLock lock(mutex_);
    if (state_ == State::Ready && !isKeyboard() && load_.loading()) {
        sendLocked("Page.stopLoading", {});
    }
}

void PageTarget::reportUrlLocked(std::string url) {
    if (state_ == State::Closed) return;
    // The page stays at its own URL, so a reload or a reopening never opens the refused
    // address; the user sees what was refused.
    std::string shown = url;
    for (const auto& [page, refusedAddress] : refused_) {
        if (page == url) shown = refusedAddress;
    }
    url_ = std::move(url);
    if (!isKeyboard()) sink_->urlChanged(std::move(shown));
}

bool PageTarget::isMainFrameLocked(const Json& params) const {
    const std::string frame = params.value("frameId", "");
    return !frame.empty() && (frame == mainFrameId_ || frame == targetId_);
}

void PageTarget::reportLoadLocked(std::optional<LoadReport> report) {
    if (report && !isKeyboard()) sink_->loadingChanged(report->loading, report->progress);
}

// --- dialogs -------------------------------------------------------------------------------

void PageTarget::dialogOpeningLocked(const Json& params) {
    const std::string type = params.value("type", "alert");
    if (isKeyboard()) {
        // The keyboard's own page has nobody to ask and nothing to ask about.
        sendLocked("Page.handleJavaScriptDialog", {{"accept", true}});
        log_.warning("Web view keyboard page opened a JavaScript " + forLog(type) + " dialog");
        return;
    }
    const DialogHoldBack::Arrival arrival = dialogs_.arrive(type, std::chrono::steady_clock::now());
    switch (arrival.kind) {
        case DialogHoldBack::Arrival::Kind::Leaving:
            sendLocked("Page.handleJavaScriptDialog", {{"accept", false}});
            log_.info("Web view dismissed a JavaScript " + forLog(type) +
                      " dialog of a page it is leaving: " + forLog(params.value("message", "")));
            break;
        case DialogHoldBack::Arrival::Kind::Blocked:
            sendLocked("Page.handleJavaScriptDialog", {{"accept", arrival.accept}});
            break;
        case DialogHoldBack::Arrival::Kind::Ask:
            sink_->dialogOpened({.kind = dialogKind(type),
                                 .message = params.value("message", ""),
                                 .defaultPrompt = params.value("defaultPrompt", "")});
            break;
    }
}

void PageTarget::answerDialog(bool accept, const std::string& promptText) {
    MutexLock lock(mutex_);
    if (!dialogs_.answer(std::chrono::steady_clock::now())) return;  // it went meanwhile
    Json params = {{"accept", accept}};
    if (accept) params["promptText"] = promptText;
    sendLocked("Page.handleJavaScriptDialog", std::move(params),
               ifCurrentLocked<const CdpReply&>([this](const CdpReply& reply) REQUIRES(mutex_) {
                   if (reply.error) {
                       log_.warning("Web view could not answer a JavaScript dialog: " +
                                    reply.error->message);
                   }
               }));
    requestFreshFrameLocked();
}

void PageTarget::blockDialogs() {
    MutexLock lock(mutex_);
    dialogs_.block();
}

bool PageTarget::holdForDialogLocked(std::function<void()> navigation) {
    const DialogHoldBack::Hold hold =
        dialogs_.hold(std::move(navigation), std::chrono::steady_clock::now());
    if (!hold.held) return false;
    if (hold.dismissOpen) {
        sendLocked("Page.handleJavaScriptDialog", {{"accept", false}});
        sink_->dialogClosed();
    }
    if (!hold.arm) return true;
    if (host_.expired()) {
        dialogs_.drop();
        return false;
    }
    afterLocked(DialogHoldBack::kSettle, [this]() REQUIRES(mutex_) { leaveDueLocked(); });
    return true;
}

void PageTarget::leaveDueLocked() {
    DialogHoldBack::Due due = dialogs_.due(std::chrono::steady_clock::now());
    if (due.wait.count() > 0) {
        afterLocked(due.wait, [this]() REQUIRES(mutex_) { leaveDueLocked(); });
    } else if (due.navigation && (state_ == State::Ready || state_ == State::Crashed)) {
        due.navigation();
    }
}

void PageTarget::dialogGoneLocked() {
    if (dialogs_.gone()) sink_->dialogClosed();
}

// --- input ---------------------------------------------------------------------------------

bool PageTarget::takesInputLocked() const {
    return state_ == State::Ready && !dialogs_.isOpen();
}

void PageTarget::click(Vec2 pixel) {
    if (!reviveIfGone(nullptr)) return;
    MutexLock lock(mutex_);
    if (!takesInputLocked()) return;
    std::vector<Json> events = input_.click(pixel);
    sendLocked("Input.dispatchMouseEvent", std::move(events[0]));
    sendLocked("Input.dispatchMouseEvent", std::move(events[1]));
    // Answered once the page has handled the click: a control it hit may wait for the window.
    sendLocked("Input.dispatchMouseEvent", std::move(events[2]),
               ifCurrentLocked<const CdpReply&>([this](const CdpReply&)
                                                    REQUIRES(mutex_) { takePickerLocked(); }));
    takeFieldLocked();
    requestFreshFrameLocked();
}

void PageTarget::press(PressType type, Vec2 pixel) {
    if (!isKeyboard() || !reviveIfGone(nullptr)) return;
    MutexLock lock(mutex_);
    if (!takesInputLocked()) return;
    for (Json& event : input_.press(type, pixel)) {
        sendLocked("Input.dispatchMouseEvent", std::move(event));
    }
    requestFreshFrameLocked();
}

void PageTarget::scroll(Vec2 delta, Vec2 pixel) {
    if (!reviveIfGone(nullptr)) return;
    MutexLock lock(mutex_);
    if (!takesInputLocked()) return;
    sendLocked("Input.dispatchMouseEvent", input_.wheel(delta, pixel));
    requestFreshFrameLocked();
}

void PageTarget::keyInput(const std::string& key) {
    if (!reviveIfGone(nullptr)) return;
    MutexLock lock(mutex_);
    if (!takesInputLocked()) return;
    for (InputCommand& command : keyCommands(key)) {
        sendLocked(command.method, std::move(command.params));
    }
    takeFieldLocked();
    requestFreshFrameLocked();
}

void PageTarget::touch(TouchType type, const std::vector<TouchPoint>& fingers, double seconds) {
    if (!reviveIfGone(nullptr)) return;
    MutexLock lock(mutex_);
    if (!takesInputLocked()) return;
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    sendLocked("Input.dispatchTouchEvent", input_.touch(type, fingers, seconds, now));
    if (type == TouchType::End || type == TouchType::Cancel) takeFieldLocked();
    requestFreshFrameLocked();
}

// --- pickers -------------------------------------------------------------------------------

void PageTarget::takePickerLocked() {
    if (state_ != State::Ready || isKeyboard()) return;
    sendLocked("Runtime.evaluate", {{"expression", takeExpression()}, {"returnByValue", true}},
               ifCurrentLocked<CdpReply>([this](CdpReply reply) REQUIRES(mutex_) {
                   if (!reply.ok()) return;
                   const Json& result = reply.result["result"];
                   const auto value = result.find("value");
                   if (value == result.end()) return;
                   std::optional<ReportedPicker> reported = parsePicker(*value);
                   if (!reported) return;
                   pickerId_ = reported->id;
                   sink_->pickerOpened(std::move(reported->picker));
               }));
}

// --- text fields ---------------------------------------------------------------------------

void PageTarget::takeFieldLocked(bool anyTime) {
    if (isKeyboard() || state_ != State::Ready) return;
    const auto now = std::chrono::steady_clock::now();
    if (fieldAsked_) {
        if (anyTime) fieldAgain_ = true;
        return;
    }
    if (!anyTime && now - fieldAskedAt_ < kFieldPollInterval) return;
    fieldAskedAt_ = now;
    fieldAsked_ = sendLocked("Runtime.evaluate",
                             {{"expression", takeFieldExpression()}, {"returnByValue", true}},
                             ifCurrentLocked<CdpReply>([this](CdpReply reply) REQUIRES(mutex_) {
                                 fieldAsked_ = false;
                                 if (std::exchange(fieldAgain_, false)) takeFieldLocked();
                                 if (!reply.ok()) return;
                                 const Json& result = reply.result["result"];
                                 const auto value = result.find("value");
                                 if (value == result.end()) return;
                                 if (auto field = parseField(*value))
                                     sink_->fieldChanged(std::move(*field));
                             }));
}

void PageTarget::showContext(const KeyboardContext& context) {
    if (!isKeyboard()) return;
    MutexLock lock(mutex_);
    context_ = context;
    showContextLocked();
}

void PageTarget::showContextLocked() {
    if (state_ != State::Ready) return;  // shown once the keyboard page has loaded
    sendLocked("Runtime.evaluate", {{"expression", showContextExpression(context_)}});
    requestFreshFrameLocked();
}

void PageTarget::answerPicker(const PickerAnswer& answer) {
    MutexLock lock(mutex_);
    const long long id = std::exchange(pickerId_, 0);
    if (id == 0 || state_ != State::Ready) return;
    sendLocked(
        "Runtime.evaluate", {{"expression", answerExpression(id, answer)}, {"returnByValue", true}},
        ifCurrentLocked<CdpReply>([this](CdpReply reply) REQUIRES(mutex_) {
            const std::string outcome = reply.ok() ? reply.result["result"].value("value", "") : "";
            if (outcome == "invalid") {
                log_.warning("Web view page refused the value chosen for its control");
            } else if (outcome == "gone") {
                log_.info("Web view page control left the page before it was set");
            } else if (!reply.ok()) {
                log_.warning("Web view could not set the page's control: " + reply.error->message);
            }
        }));
    requestFreshFrameLocked();
}

// --- frames --------------------------------------------------------------------------------

void PageTarget::resize(PageSize size) {
    {
        MutexLock lock(mutex_);
        frames_.resize(atLeastOnePixel(size));
        if (state_ == State::Ready) applySizeLocked();
    }
    reviveIfGone(nullptr);
}

void PageTarget::applySizeLocked() {
    const std::optional<PageSize> size = frames_.sizeToSend();
    if (!size) return;
    sendLocked("Emulation.setDeviceMetricsOverride",
               {{"width", size->width},
                {"height", size->height},
                {"deviceScaleFactor", 1},
                {"mobile", !isKeyboard()}},
               ifCurrentLocked<const CdpReply&>(
                   [this, sent = *size](const CdpReply& reply) REQUIRES(mutex_) {
                       if (!reply.ok()) {
                           // Not applied: the next size change sends it again.
                           log_.warning("Web view page size could not be set to " +
                                        std::to_string(sent.width) + "x" +
                                        std::to_string(sent.height) + ": " + reply.error->message);
                       }
                       if (frames_.sizeAnswered(sent, reply.ok())) applySizeLocked();
                       // A page that does not animate may send no frame of its new size itself.
                       requestFreshFrameLocked();
                   }));
}

void PageTarget::startScreencastLocked() {
    // Started once per target and never restarted: restarting it around a size change was
    // seen to leave the page at its window's size. Without a maximum size the frames come at
    // the page's size, whatever it becomes.
    sendLocked("Page.startScreencast",
               {{"format", "jpeg"}, {"quality", kJpegQuality}, {"everyNthFrame", 1}});
}

void PageTarget::requestFreshFrameLocked() {
    if (state_ != State::Ready) return;
    if (frames_.requestFresh(std::chrono::steady_clock::now(), timeouts_.freshFrame)) {
        armFreshFrameLocked(timeouts_.freshFrame);
    }
}

void PageTarget::armFreshFrameLocked(std::chrono::steady_clock::duration delay) {
    if (host_.expired()) return;
    frames_.armed();
    afterLocked(std::chrono::ceil<std::chrono::milliseconds>(delay),
                [this]() REQUIRES(mutex_) { freshFrameDueLocked(); });
}

void PageTarget::freshFrameDueLocked() {
    const FrameSource::Due due =
        frames_.due(std::chrono::steady_clock::now(), state_ == State::Ready && !dialogs_.isOpen(),
                    timeouts_.freshFrame);
    if (due.kind == FrameSource::Due::Kind::Wait) return armFreshFrameLocked(due.wait);
    if (due.kind != FrameSource::Due::Kind::Screenshot) return;
    // A screenshot carries no page scale as a screencast frame does.
    sendLocked("Page.getLayoutMetrics", {},
               ifCurrentLocked<const CdpReply&>([this](const CdpReply& reply) REQUIRES(mutex_) {
                   if (!reply.ok()) return;
                   const auto viewport = reply.result.find("cssVisualViewport");
                   if (viewport == reply.result.end() || !viewport->is_object()) return;
                   input_.takePageScale(viewport->value("scale", 0.0));
               }));
    frames_.screenshotSent(sendLocked(
        "Page.captureScreenshot",
        {{"format", "jpeg"}, {"quality", kJpegQuality}, {"optimizeForSpeed", true}},
        ifCurrentLocked<CdpReply>([this, shot = due.shot](CdpReply reply) REQUIRES(mutex_) {
            const bool show = frames_.screenshotAnswered(shot, reply.ok());
            if (state_ == State::Ready) applySizeLocked();  // held back meanwhile
            auto data = reply.result.find("data");
            if (show && data != reply.result.end() && data->is_string()) {
                submitFrameLocked(std::move(data->get_ref<std::string&>()), true);
            }
        })));
}

void PageTarget::submitFrameLocked(std::string&& base64, bool screenshot) {
    if (state_ != State::Ready && state_ != State::Opening) return;
    auto host = host_.lock();
    if (!host) return;
    auto current = ifCurrentLocked<bool, const DecodedFrame&, std::string&>(
        [this, screenshot](bool ok, const DecodedFrame& frame, std::string& jpeg) REQUIRES(mutex_) {
            if (state_ != State::Ready && state_ != State::Opening) return false;
            if (frames_.decoded(ok, frame.width, frame.height, screenshot, std::move(jpeg))) {
                requestFreshFrameLocked();
            }
            return true;
        });
    // The frame goes to the web view without the lock: its smaller levels are built on the
    // way.
    host->frames(frameLane_)
        .submit(
            this, std::move(base64), [sink = sink_] { return sink->spareFrameBuffer(); },
            [current, sink = sink_, log = &log_](bool ok, DecodedFrame& frame, std::string& jpeg,
                                                 const std::string& error) mutable {
                if (!current(ok, frame, jpeg)) return;
                if (ok) {
                    sink->frame(frame.width, frame.height, std::move(frame.rgba));
                } else {
                    log->warning("Web view frame could not be decoded: " + error);
                }
            });
}

// --- events --------------------------------------------------------------------------------

void PageTarget::onEvent(CdpEvent& event) {
    MutexLock lock(mutex_);
    onEventLocked(event);
}

void PageTarget::onEventLocked(CdpEvent& event) {
    const std::string& m = event.method;
    Json& p = event.params;
    if (m == "Page.screencastFrame") {
        // Acknowledged on receipt: the browser sends the next frame while this one decodes.
        if (auto host = host_.lock()) {
            host->send("Page.screencastFrameAck", {{"sessionId", p.value("sessionId", 0)}},
                       event.sessionId, {});
        }
        if (auto meta = p.find("metadata"); meta != p.end() && meta->is_object()) {
            input_.takePageScale(meta->value("pageScaleFactor", 0.0));
        }
        takeFieldLocked(false);  // a page that changed its field, or scrolled it, repainted
        auto data = p.find("data");
        if (data != p.end() && data->is_string()) {
            submitFrameLocked(std::move(data->get_ref<std::string&>()), false);
        }
    } else if (m == "Page.frameStartedLoading") {
        if (isMainFrameLocked(p)) reportLoadLocked(load_.started());
    } else if (m == "Page.frameStoppedLoading") {
        if (isMainFrameLocked(p)) reportLoadLocked(load_.ended());
    } else if (m == "Page.domContentEventFired") {
        reportLoadLocked(load_.parsed());
    } else if (m == "Page.frameNavigated") {
        const Json& frame = p["frame"];
        if (!frame.is_object() || frame.contains("parentId")) return;  // a subframe
        mainFrameId_ = frame.value("id", "");
        frames_.committed();
        dialogs_.newDocument();  // another document may ask again
        pickerId_ = 0;           // its control went with the old document
        reportLoadLocked(load_.committed());
        // Error pages carry the address that failed in unreachableUrl.
        std::string url = frame.value("unreachableUrl", "");
        if (url.empty()) url = frame.value("url", "") + frame.value("urlFragment", "");
        reportUrlLocked(std::move(url));
    } else if (m == "Page.navigatedWithinDocument") {
        if (p.value("frameId", "") == mainFrameId_) reportUrlLocked(p.value("url", ""));
    } else if (m == "Page.loadEventFired") {
        reportLoadLocked(load_.loaded());
        requestTitleLocked();
        // A page that painted since it committed keeps sending frames when it changes; only
        // one that has shown nothing of itself yet needs a screenshot.
        if (!frames_.paintedSinceCommit()) requestFreshFrameLocked();
        if (isKeyboard()) {
            showContextLocked();  // a new keyboard page starts plain
        } else {
            takeFieldLocked();  // the focus went with the old document (or autofocus took it)
        }
    } else if (m == "Page.javascriptDialogOpening") {
        dialogOpeningLocked(p);
    } else if (m == "Page.javascriptDialogClosed") {
        // Also sent after our own answer, which has already cleared the dialog.
        dialogGoneLocked();
        requestFreshFrameLocked();
    } else if (m == "Page.windowOpen") {
        if (isKeyboard() || state_ != State::Ready) return;
        if (auto url = popUpInPlace(p.value("url", ""), log_)) navigateLocked(*url);
    } else if (m == "Runtime.bindingCalled") {
        const std::string key = p.value("payload", "");
        if (isKeyboard() && p.value("name", "") == kKeyBinding && isKeyString(key)) {
            sink_->keyTyped(key);
        }
    } else if (m == "Inspector.targetReloadedAfterCrash") {
        if (state_ == State::Crashed) state_ = State::Ready;
    }
}

}  // namespace hw::web::chromium
