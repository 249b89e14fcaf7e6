#include "platform/web/chromium/page_target.h"

#include "platform/engine/key_string.h"
#include "platform/engine/log.h"
#include "platform/web/chromium/browser_host.h"
#include "platform/web/chromium/field_script.h"
#include "platform/web/chromium/key_input.h"
#include "platform/web/chromium/mobile_device.h"
#include "platform/web/chromium/page_notice.h"
#include "platform/web/chromium/picker_script.h"
#include "platform/web/chromium/refused_page.h"
#include "platform/web/chromium/url_policy.h"
#include "platform/web/log_text.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace hw::web::chromium {

namespace {

// The binding the keyboard page calls with each key string.
constexpr const char* kKeyBinding = "hoverwebKey";
constexpr int kJpegQuality = 80;
// Commands refused while a navigation moves the page to another renderer are sent again
// this often, this far apart.
constexpr int kSwapRetries = 25;
constexpr std::chrono::milliseconds kSwapRetryDelay{20};
// How long a page's script must go without opening a dialog before a navigation held back
// for it goes, and the longest it is held.
constexpr std::chrono::milliseconds kDialogSettle{150};
constexpr std::chrono::milliseconds kLeaveAtMost{2000};
// How far a main-frame load is shown to have got at each of its stages.
constexpr float kLoadStarted = 0.1f;
constexpr float kLoadCommitted = 0.35f;
constexpr float kLoadParsed = 0.7f;
constexpr float kLoadLoaded = 0.9f;
// How often frames may ask the page for its focused field (input asks at once).
constexpr std::chrono::milliseconds kFieldPollInterval{100};
// Error pages of refused addresses whose address is still shown when they come back.
constexpr std::size_t kRefusedPagesKept = 16;

// Pages take turns on their browser's frame workers.
std::size_t nextFrameLane() {
    static std::atomic<std::size_t> lanes{0};
    return lanes++;
}

PageSize atLeastOnePixel(PageSize s) {
    return {std::max(s.width, 1), std::max(s.height, 1)};
}

Json mouseEvent(const char* type, Vec2 pixel, const char* button, int buttons) {
    return {{"type", type},       {"x", pixel.x},    {"y", pixel.y},  {"button", button},
            {"buttons", buttons}, {"clickCount", 1}, {"modifiers", 0}};
}

// The fingers on the page after a touch, each of a fingertip's size, in the visual viewport's
// CSS pixels. The browser tells the fingers apart by their ids and compares each event with
// the last: a finger no longer listed has lifted. So a finger that lifts while another stays
// is a move of the others; an end or a cancel lists none.
Json touchEvent(TouchType type, const std::vector<TouchPoint>& fingers, float pageScale) {
    static constexpr float kFingerRadius = 8;  // CSS pixels
    const bool last = fingers.empty();
    const char* name = type == TouchType::Start           ? "touchStart"
                       : type == TouchType::Move || !last ? "touchMove"
                       : type == TouchType::End           ? "touchEnd"
                                                          : "touchCancel";
    Json points = Json::array();
    if (type != TouchType::Cancel) {
        for (const TouchPoint& f : fingers) {
            const Vec2 at = f.pixel / pageScale;
            points.push_back({{"x", at.x},
                              {"y", at.y},
                              {"id", f.id},
                              {"radiusX", kFingerRadius},
                              {"radiusY", kFingerRadius},
                              {"force", 1}});
        }
    }
    return {{"type", name}, {"touchPoints", std::move(points)}, {"modifiers", 0}};
}

DialogKind dialogKind(const std::string& type) {
    if (type == "confirm") return DialogKind::Confirm;
    if (type == "prompt") return DialogKind::Prompt;
    if (type == "beforeunload") return DialogKind::BeforeUnload;
    return DialogKind::Alert;
}

}  // namespace

PageTarget::PageTarget(const PageOptions& options, std::shared_ptr<PageSink> sink, Log& log,
                       std::string keyboardUrl, PageTimeouts timeouts, std::function<void()> revive)
    : content_(options.content),
      sink_(std::move(sink)),
      log_(log),
      keyboardUrl_(std::move(keyboardUrl)),
      timeouts_(timeouts),
      revive_(std::move(revive)),
      frameLane_(nextFrameLane()),
      size_(atLeastOnePixel(options.size)) {}

PageTarget::State PageTarget::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::string PageTarget::targetId() const {
    std::lock_guard lock(mutex_);
    return targetId_;
}

// --- opening -------------------------------------------------------------------------------

void PageTarget::openIfGone(const std::shared_ptr<BrowserHost>& host) {
    std::uint64_t epoch;
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Gone) return;
        state_ = State::Opening;
        host_ = host;
        epoch = ++epoch_;
        targetId_.clear();
        sessionId_.clear();
        mainFrameId_.clear();
        appliedSize_ = {};
        sizeInFlight_ = screenshotInFlight_ = false;
        fieldAsked_ = fieldAgain_ = false;
        hangReported_ = false;
        pendingUrl_ = isKeyboard() ? keyboardUrl_ : url_;
    }
    std::weak_ptr<PageTarget> weak = weak_from_this();
    std::weak_ptr<BrowserHost> weakHost = host;
    // A tab in the browser's one window (the browser opens it on the first). The browser
    // composites every window and captures every screencast on one thread of its GPU
    // process; a window per page would add a full-size draw of each page to that thread, and
    // three animated windows would lose a quarter of their frame rate to it. Of a window only
    // the front tab is drawn; the others keep rendering through focus emulation (set up on
    // attach), and each page has its own size through the device-metrics override, whatever
    // the window's.
    host->send(
        "Target.createTarget", {{"url", "about:blank"}}, {},
        [weak, weakHost, epoch](CdpReply reply) {
            auto self = weak.lock();
            auto host = weakHost.lock();
            if (!host) return;
            if (!reply.ok()) {
                if (self) {
                    self->log_.error("Web view page could not be created: " + reply.error->message);
                    std::lock_guard lock(self->mutex_);
                    if (self->epoch_ == epoch) self->state_ = State::Gone;
                }
                return;
            }
            const std::string targetId = reply.result.value("targetId", "");
            bool keep = false;
            if (self) {
                std::lock_guard lock(self->mutex_);
                keep = self->epoch_ == epoch && self->state_ == State::Opening;
                if (keep) self->targetId_ = targetId;
            }
            if (!keep) {  // closed while it was being made
                host->send("Target.closeTarget", {{"targetId", targetId}}, {}, {});
                return;
            }
            host->addTarget(targetId, self);
            host->send("Target.attachToTarget", {{"targetId", targetId}, {"flatten", true}}, {},
                       [weak, epoch](CdpReply attached) {
                           auto page = weak.lock();
                           if (!page) return;
                           if (!attached.ok()) {
                               page->log_.error("Web view page could not be attached: " +
                                                attached.error->message);
                               std::lock_guard lock(page->mutex_);
                               if (page->epoch_ == epoch) page->state_ = State::Gone;
                               return;
                           }
                           page->afterAttached(epoch, attached.result.value("sessionId", ""));
                       });
        });
}

void PageTarget::afterAttached(std::uint64_t epoch, const std::string& sessionId) {
    std::lock_guard lock(mutex_);
    if (epoch != epoch_ || state_ != State::Opening) return;
    auto host = host_.lock();
    if (!host) return;
    sessionId_ = sessionId;
    host->addSession(sessionId, shared_from_this());
    // The browser answers these out of order (Page.enable only after a first load), so the
    // page is ready when every one of them has been answered.
    auto left = std::make_shared<std::atomic<int>>(0);
    std::weak_ptr<PageTarget> weak = weak_from_this();
    auto setUp = [&](const std::string& method, Json params) {
        ++*left;
        sendLocked(method, std::move(params), [weak, epoch, left](CdpReply r) {
            auto self = weak.lock();
            if (!self) return;
            if (!r.ok()) self->log_.error("Web view page set-up failed: " + r.error->message);
            if (--*left == 0) self->becomeReady(epoch);
        });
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
        host->send("Browser.getVersion", {}, {}, [weak, epoch, left](CdpReply version) {
            auto self = weak.lock();
            if (!self) return;
            const std::string agent =
                mobileUserAgent(version.ok() ? version.result.value("userAgent", "") : "");
            std::lock_guard lock(self->mutex_);
            if (self->epoch_ != epoch) return;
            self->sendLocked(
                "Emulation.setUserAgentOverride",
                {{"userAgent", agent}, {"platform", "Linux armv8l"}},
                [weak, epoch, left](CdpReply r) {
                    auto page = weak.lock();
                    if (!page) return;
                    if (!r.ok()) {
                        page->log_.error("Web view page set-up failed: " + r.error->message);
                    }
                    if (--*left == 0) page->becomeReady(epoch);
                });
        });
    }
    applySizeLocked();
    startScreencastLocked();
}

void PageTarget::becomeReady(std::uint64_t epoch) {
    bool report = false;
    {
        std::lock_guard lock(mutex_);
        if (epoch != epoch_ || state_ != State::Opening) return;
        state_ = State::Ready;
        report = !initializedReported_;
        initializedReported_ = true;
        applySizeLocked();  // resized while opening
        if (!pendingUrl_.empty()) navigateLocked(std::exchange(pendingUrl_, {}));
    }
    if (report) sink_->initialized();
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
    std::weak_ptr<PageTarget> weak = weak_from_this();
    const std::uint64_t epoch = epoch_;
    const std::uint64_t dialogs = dialogsOpened_;
    Json again = retries > 0 ? params : Json();
    host->send(
        method, std::move(params), sessionId_,
        [weak, epoch, dialogs, method, again, onReply, timeout, retries](CdpReply reply) {
            auto self = weak.lock();
            // While a navigation moves the page to another renderer process, the page's
            // commands are refused for a moment; they are sent again, in order.
            const bool refused = reply.error && reply.error->kind == CdpError::Kind::Protocol &&
                                 reply.error->message.ends_with("Not attached to an active page");
            if (self && retries > 0 && refused) {
                self->retryLater(epoch, method, again, onReply, timeout, retries - 1,
                                 std::move(reply));
                return;
            }
            if (self) self->noteReply(epoch, dialogs, reply);
            if (onReply) onReply(std::move(reply));
        },
        timeout);
    return true;
}

void PageTarget::retryLater(std::uint64_t epoch, const std::string& method, Json params,
                            ReplyHandler onReply, std::chrono::milliseconds timeout, int retries,
                            CdpReply refused) {
    std::shared_ptr<BrowserHost> host;
    {
        std::lock_guard lock(mutex_);
        if (epoch == epoch_) host = host_.lock();
    }
    auto giveUp = [onReply, refused] {
        if (onReply) onReply(refused);
    };
    if (!host) return giveUp();
    std::weak_ptr<PageTarget> weak = weak_from_this();
    host->after(kSwapRetryDelay, [weak, epoch, method, params, onReply, timeout, retries, giveUp] {
        auto self = weak.lock();
        if (!self) return giveUp();
        std::lock_guard lock(self->mutex_);
        if (self->epoch_ != epoch ||
            !self->sendAttemptLocked(method, params, onReply, timeout, retries)) {
            giveUp();
        }
    });
}

void PageTarget::noteReply(std::uint64_t epoch, std::uint64_t dialogs, const CdpReply& reply) {
    std::lock_guard lock(mutex_);
    if (epoch != epoch_ || state_ != State::Ready) return;
    if (reply.error && reply.error->kind == CdpError::Kind::Timeout) {
        // The input that opened a dialog is answered only after the user answered it.
        if (dialogOpen_ || dialogs != dialogsOpened_) return;
        if (!hangReported_) {
            log_.warning("Web view page is not responding: " + forLog(url_));
            hangReported_ = true;
        }
    } else if (reply.ok() && hangReported_) {
        log_.info("Web view page is responding again: " + forLog(url_));
        hangReported_ = false;
    }
}

void PageTarget::navigateLocked(const std::string& url) {
    url_ = url;
    if (deferForDialogLocked([this, url] { navigateLocked(url); })) return;
    if (state_ == State::Crashed) {
        log_.info("Web view page reloads after its crash: " + forLog(url));
    }
    sendLocked(
        "Page.navigate", {{"url", url}},
        [weak = weak_from_this(), url](CdpReply reply) {
            auto self = weak.lock();
            if (!self) return;
            if (reply.error && reply.error->kind == CdpError::Kind::Protocol) {
                self->log_.warning("Web view could not open " + forLog(url) + ": " +
                                   reply.error->message);
            } else if (reply.ok() && reply.result.contains("errorText") &&
                       !reply.result.value("isDownload", false)) {
                // The browser shows its own error page; the URL change still comes.
                self->log_.info("Web view page failed to load " + forLog(url) + ": " +
                                reply.result.value("errorText", ""));
            }
        },
        timeouts_.navigate);
}

bool PageTarget::reviveIfGone(const std::string* url) {
    {
        std::lock_guard lock(mutex_);
        if (state_ == State::Closed) return false;
        if (state_ != State::Gone) return true;
        if (url) url_ = *url;
    }
    revive_();  // restarts the browser if needed and opens this page again at url_
    return true;
}

void PageTarget::loadUrl(const std::string& address) {
    std::string url = address;
    if (auto why = refuseUrl(address)) {
        // An error page takes its place; the address it reports is the refused one.
        log_.warning("Web view refused to open " + forLog(address) + ": " + *why);
        url = refusedPageUrl(address, *why);
        std::lock_guard lock(mutex_);
        // Kept while the pages may be in the history; the oldest go first.
        if (refused_.size() >= kRefusedPagesKept) refused_.erase(refused_.begin());
        refused_.emplace_back(url, address);
    }
    if (!reviveIfGone(&url)) return;
    std::lock_guard lock(mutex_);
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

void PageTarget::reload() {
    if (!reviveIfGone(nullptr)) return;  // a page opened again loads its last URL anyway
    std::lock_guard lock(mutex_);
    if (state_ == State::Crashed) {
        log_.info("Web view page reloads after its crash: " + forLog(url_));
    }
    if (state_ == State::Ready || state_ == State::Crashed) reloadLocked();
}

void PageTarget::reloadLocked() {
    if (deferForDialogLocked([this] { reloadLocked(); })) return;
    sendLocked("Page.reload", {{"ignoreCache", false}}, {}, timeouts_.navigate);
}

void PageTarget::historyStep(int direction) {
    if (!reviveIfGone(nullptr)) return;
    std::lock_guard lock(mutex_);
    if (state_ != State::Ready) return;
    if (deferForDialogLocked([this, direction] { historyStepLocked(direction); })) return;
    historyStepLocked(direction);
}

void PageTarget::historyStepLocked(int direction) {
    const std::uint64_t epoch = epoch_;
    std::weak_ptr<PageTarget> weak = weak_from_this();
    sendLocked("Page.getNavigationHistory", {}, [weak, epoch, direction](CdpReply reply) {
        auto self = weak.lock();
        if (!self) return;
        const Json* entry = historyEntry(reply.result, direction);
        std::lock_guard lock(self->mutex_);
        if (!entry || self->epoch_ != epoch || self->state_ != State::Ready) return;
        self->sendLocked("Page.navigateToHistoryEntry", {{"entryId", entry->value("id", 0)}});
    });
}

const Json* PageTarget::historyEntry(const Json& history, int direction) {
    auto entries = history.find("entries");
    if (entries == history.end() || !entries->is_array()) return nullptr;
    const int index = history.value("currentIndex", 0) + direction;
    if (index < 0 || index >= static_cast<int>(entries->size())) return nullptr;
    const Json& entry = (*entries)[static_cast<std::size_t>(index)];
    // The blank page a new target is created with is no page of the user's: never go there.
    const std::string url = entry.value("url", "");
    if (index == 0 && (url.empty() || url == "about:blank") &&
        entry.value("transitionType", "") == "auto_toplevel") {
        return nullptr;
    }
    return &entry;
}

void PageTarget::goBack() {
    historyStep(-1);
}
void PageTarget::goForward() {
    historyStep(+1);
}

void PageTarget::canGo(int direction, BoolCallback answer) {
    bool sent = false;
    {
        std::lock_guard lock(mutex_);
        if (state_ == State::Ready) {
            sent = sendLocked("Page.getNavigationHistory", {}, [answer, direction](CdpReply r) {
                answer(historyEntry(r.result, direction) != nullptr);
            });
        }
    }
    if (!sent) answer(false);  // no live page: no history to step through
}

void PageTarget::canGoBack(BoolCallback answer) {
    canGo(-1, std::move(answer));
}
void PageTarget::canGoForward(BoolCallback answer) {
    canGo(+1, std::move(answer));
}

void PageTarget::resize(PageSize size) {
    size = atLeastOnePixel(size);
    {
        std::lock_guard lock(mutex_);
        size_ = size;
        if (state_ == State::Ready) applySizeLocked();
    }
    reviveIfGone(nullptr);
}

void PageTarget::applySizeLocked() {
    // One size at a time, the latest when the one in flight is answered. A screenshot puts
    // back the page size it started with when it completes, so a size sent meanwhile would be
    // undone: it waits for the screenshot.
    if (size_ == appliedSize_ || sizeInFlight_ || screenshotInFlight_) return;
    appliedSize_ = size_;
    sizeInFlight_ = true;
    const PageSize size = size_;
    const std::uint64_t epoch = epoch_;
    sendLocked("Emulation.setDeviceMetricsOverride",
               {{"width", size.width},
                {"height", size.height},
                {"deviceScaleFactor", 1},
                {"mobile", !isKeyboard()}},
               [weak = weak_from_this(), epoch, size](CdpReply reply) {
                   auto self = weak.lock();
                   if (!self) return;
                   std::lock_guard lock(self->mutex_);
                   if (self->epoch_ != epoch) return;
                   self->sizeInFlight_ = false;
                   if (!reply.ok()) {
                       // Not applied: the next size change sends it again.
                       self->appliedSize_ = {};
                       self->log_.warning(
                           "Web view page size could not be set to " + std::to_string(size.width) +
                           "x" + std::to_string(size.height) + ": " + reply.error->message);
                   }
                   if (self->size_ != size) self->applySizeLocked();  // changed meanwhile
                   // A page that does not animate may send no frame of its new size itself.
                   self->requestFreshFrameLocked();
               });
}

void PageTarget::startScreencastLocked() {
    // Started once per target and never restarted: restarting it around a size change was
    // seen to leave the page at its window's size. Without a maximum size the frames come at
    // the page's size, whatever it becomes.
    sendLocked("Page.startScreencast",
               {{"format", "jpeg"}, {"quality", kJpegQuality}, {"everyNthFrame", 1}});
}

Vec2 PageTarget::cssPointLocked(Vec2 pixel) const {
    return pixel / static_cast<float>(pageScale_);
}

void PageTarget::takePageScaleLocked(double scale) {
    if (std::isfinite(scale) && scale > 0) pageScale_ = scale;
}

void PageTarget::click(Vec2 pixel) {
    if (!reviveIfGone(nullptr)) return;
    std::lock_guard lock(mutex_);
    if (state_ != State::Ready || dialogOpen_) return;
    const Vec2 at = cssPointLocked(pixel);
    sendLocked("Input.dispatchMouseEvent", mouseEvent("mouseMoved", at, "none", 0));
    sendLocked("Input.dispatchMouseEvent", mouseEvent("mousePressed", at, "left", 1));
    // Answered once the page has handled the click: a control it hit may wait for the window.
    sendLocked("Input.dispatchMouseEvent", mouseEvent("mouseReleased", at, "left", 0),
               [weak = weak_from_this(), epoch = epoch_](const CdpReply&) {
                   if (auto self = weak.lock()) self->takePicker(epoch);
               });
    takeFieldLocked();
    requestFreshFrameLocked();
}

void PageTarget::press(PressType type, Vec2 pixel) {
    if (!isKeyboard() || !reviveIfGone(nullptr)) return;
    std::lock_guard lock(mutex_);
    if (state_ != State::Ready) return;
    const Vec2 at = cssPointLocked(pixel);
    switch (type) {
        case PressType::Down:
            sendLocked("Input.dispatchMouseEvent", mouseEvent("mouseMoved", at, "none", 0));
            sendLocked("Input.dispatchMouseEvent", mouseEvent("mousePressed", at, "left", 1));
            break;
        case PressType::Move:
            sendLocked("Input.dispatchMouseEvent", mouseEvent("mouseMoved", at, "left", 1));
            break;
        case PressType::Up:
            sendLocked("Input.dispatchMouseEvent", mouseEvent("mouseReleased", at, "left", 0));
            break;
    }
    requestFreshFrameLocked();
}

void PageTarget::showContext(const KeyboardContext& context) {
    if (!isKeyboard()) return;
    std::lock_guard lock(mutex_);
    context_ = context;
    showContextLocked();
}

void PageTarget::showContextLocked() {
    if (state_ != State::Ready) return;  // shown once the keyboard page has loaded
    const std::string call = "(typeof window.hoverwebShow === 'function') && window.hoverwebShow(" +
                             keyboardContextJson(context_) + ")";
    sendLocked("Runtime.evaluate", {{"expression", call}});
    requestFreshFrameLocked();
}

void PageTarget::takeFieldLocked(bool anyTime) {
    if (isKeyboard() || state_ != State::Ready) return;
    const auto now = std::chrono::steady_clock::now();
    if (fieldAsked_) {
        if (anyTime) fieldAgain_ = true;
        return;
    }
    if (!anyTime && now - fieldAskedAt_ < kFieldPollInterval) return;
    fieldAsked_ = true;
    fieldAskedAt_ = now;
    sendLocked("Runtime.evaluate", {{"expression", takeFieldExpression()}, {"returnByValue", true}},
               [weak = weak_from_this(), epoch = epoch_](CdpReply reply) {
                   auto self = weak.lock();
                   if (!self) return;
                   std::optional<std::optional<PageField>> field;
                   if (reply.ok()) {
                       const Json& result = reply.result["result"];
                       if (const auto value = result.find("value"); value != result.end()) {
                           field = parseField(*value);
                       }
                   }
                   {
                       std::lock_guard lock(self->mutex_);
                       if (self->epoch_ != epoch) return;
                       self->fieldAsked_ = false;
                       if (std::exchange(self->fieldAgain_, false)) self->takeFieldLocked();
                   }
                   if (field) self->sink_->fieldChanged(std::move(*field));
               });
}

void PageTarget::takePicker(std::uint64_t epoch) {
    std::lock_guard lock(mutex_);
    if (epoch != epoch_ || state_ != State::Ready || isKeyboard()) return;
    sendLocked("Runtime.evaluate", {{"expression", takeExpression()}, {"returnByValue", true}},
               [weak = weak_from_this(), epoch](CdpReply reply) {
                   auto self = weak.lock();
                   if (!self || !reply.ok()) return;
                   const Json& result = reply.result["result"];
                   const auto value = result.find("value");
                   if (value == result.end()) return;
                   std::optional<ReportedPicker> reported = parsePicker(*value);
                   if (!reported) return;
                   {
                       std::lock_guard lock(self->mutex_);
                       if (self->epoch_ != epoch) return;
                       self->pickerId_ = reported->id;
                   }
                   self->sink_->pickerOpened(std::move(reported->picker));
               });
}

void PageTarget::answerPicker(const PickerAnswer& answer) {
    std::lock_guard lock(mutex_);
    const long long id = std::exchange(pickerId_, 0);
    if (id == 0 || state_ != State::Ready) return;
    sendLocked(
        "Runtime.evaluate", {{"expression", answerExpression(id, answer)}, {"returnByValue", true}},
        [weak = weak_from_this()](CdpReply reply) {
            auto self = weak.lock();
            if (!self) return;
            const std::string outcome = reply.ok() ? reply.result["result"].value("value", "") : "";
            if (outcome == "invalid") {
                self->log_.warning("Web view page refused the value chosen for its control");
            } else if (outcome == "gone") {
                self->log_.info("Web view page control left the page before it was set");
            } else if (!reply.ok()) {
                self->log_.warning("Web view could not set the page's control: " +
                                   reply.error->message);
            }
        });
    requestFreshFrameLocked();
}

void PageTarget::stop() {
    std::lock_guard lock(mutex_);
    if (state_ == State::Ready && loading_) sendLocked("Page.stopLoading", {});
}

bool PageTarget::isMainFrameLocked(const Json& params) const {
    const std::string frame = params.value("frameId", "");
    return !frame.empty() && (frame == mainFrameId_ || frame == targetId_);
}

void PageTarget::loadStageLocked(bool loading, float progress) {
    if (isKeyboard()) return;
    if (!loading && !loading_) return;
    if (loading && loading_ && progress <= loadProgress_) return;  // stages only go forward
    loading_ = loading;
    loadProgress_ = loading ? progress : 0;
    sink_->loadingChanged(loading, loading ? progress : 1);
}

void PageTarget::scroll(Vec2 delta, Vec2 pixel) {
    if (!reviveIfGone(nullptr)) return;
    std::lock_guard lock(mutex_);
    if (state_ != State::Ready || dialogOpen_) return;
    Json wheel = mouseEvent("mouseWheel", cssPointLocked(pixel), "none", 0);
    // Wheel deltas are taken in the page's device pixels already.
    wheel["deltaX"] = delta.x;
    wheel["deltaY"] = delta.y;
    sendLocked("Input.dispatchMouseEvent", std::move(wheel));
    requestFreshFrameLocked();
}

void PageTarget::keyInput(const std::string& key) {
    if (!reviveIfGone(nullptr)) return;
    std::lock_guard lock(mutex_);
    if (state_ != State::Ready || dialogOpen_) return;
    for (InputCommand& command : keyCommands(key)) {
        sendLocked(command.method, std::move(command.params));
    }
    takeFieldLocked();
    requestFreshFrameLocked();
}

void PageTarget::touch(TouchType type, const std::vector<TouchPoint>& fingers, double seconds) {
    if (!reviveIfGone(nullptr)) return;
    std::lock_guard lock(mutex_);
    if (state_ != State::Ready || dialogOpen_) return;
    // Stamped with the time the finger was there, not the time the event reaches the
    // browser: on a busy machine events arrive bunched, and a flick would lose its speed.
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (type == TouchType::Start) touchClockOffset_ = now - seconds;
    Json event = touchEvent(type, fingers, static_cast<float>(pageScale_));
    event["timestamp"] = std::min(seconds + touchClockOffset_, now);
    sendLocked("Input.dispatchTouchEvent", std::move(event));
    if (type == TouchType::End || type == TouchType::Cancel) takeFieldLocked();
    requestFreshFrameLocked();
}

void PageTarget::blockDialogs() {
    std::lock_guard lock(mutex_);
    dialogsBlocked_ = true;
}

void PageTarget::answerDialog(bool accept, const std::string& promptText) {
    std::lock_guard lock(mutex_);
    if (!dialogOpen_) return;  // it went meanwhile (navigation, crash)
    dialogOpen_ = false;
    dialogAnsweredAt_ = std::chrono::steady_clock::now();
    Json params = {{"accept", accept}};
    if (accept) params["promptText"] = promptText;
    sendLocked("Page.handleJavaScriptDialog", std::move(params),
               [weak = weak_from_this()](CdpReply reply) {
                   auto self = weak.lock();
                   if (self && reply.error) {
                       self->log_.warning("Web view could not answer a JavaScript dialog: " +
                                          reply.error->message);
                   }
               });
    requestFreshFrameLocked();
}

void PageTarget::close() {
    std::string targetId, sessionId;
    std::shared_ptr<BrowserHost> host;
    {
        std::lock_guard lock(mutex_);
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

// --- frames --------------------------------------------------------------------------------

void PageTarget::submitFrame(std::string&& base64, bool screenshot) {
    std::shared_ptr<BrowserHost> host;
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Ready && state_ != State::Opening) return;
        host = host_.lock();
    }
    if (!host) return;
    std::weak_ptr<PageTarget> weak = weak_from_this();
    host->frames(frameLane_)
        .submit(
            this, std::move(base64), [sink = sink_] { return sink->spareFrameBuffer(); },
            [weak, screenshot](bool ok, DecodedFrame& frame, std::string& jpeg,
                               const std::string& error) {
                if (auto self = weak.lock()) self->frameDecoded(ok, frame, jpeg, error, screenshot);
            });
}

void PageTarget::frameDecoded(bool ok, DecodedFrame& frame, std::string& jpeg,
                              const std::string& error, bool screenshot) {
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Ready && state_ != State::Opening) return;
        lastJpeg_ = std::move(jpeg);
        const bool current =
            ok && frame.width == appliedSize_.width && frame.height == appliedSize_.height;
        if (current || screenshot) {
            ++framesReceived_;
            staleFrame_ = false;
        } else {
            // Drawn before the last size change took effect: a page that does not animate
            // sends nothing newer by itself.
            staleFrame_ = true;
            requestFreshFrameLocked();
        }
    }
    if (ok) {
        sink_->frame(frame.width, frame.height, std::move(frame.rgba));
    } else {
        log_.warning("Web view frame could not be decoded: " + error);
    }
}

void PageTarget::requestFreshFrameLocked() {
    if (state_ != State::Ready) return;
    // A request while one waits moves its deadline: the frame must show the latest change.
    freshFrameDue_ = std::chrono::steady_clock::now() + timeouts_.freshFrame;
    freshFrameSince_ = framesReceived_;
    if (!freshFramePending_) armFreshFrameLocked(timeouts_.freshFrame);
}

void PageTarget::armFreshFrameLocked(std::chrono::steady_clock::duration delay) {
    auto host = host_.lock();
    if (!host) return;
    freshFramePending_ = true;
    std::weak_ptr<PageTarget> weak = weak_from_this();
    host->after(std::chrono::ceil<std::chrono::milliseconds>(delay), [weak, epoch = epoch_] {
        if (auto self = weak.lock()) self->freshFrameDue(epoch);
    });
}

void PageTarget::freshFrameDue(std::uint64_t epoch) {
    std::lock_guard lock(mutex_);
    freshFramePending_ = false;
    // A page showing a dialog would hold the screenshot until it is answered; the answer
    // asks for a fresh frame again.
    if (epoch_ != epoch || state_ != State::Ready || dialogOpen_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < freshFrameDue_) return armFreshFrameLocked(freshFrameDue_ - now);
    // The screencast showed the change itself.
    if (framesReceived_ != freshFrameSince_ && !staleFrame_) return;
    // Taken when the size in flight is in place and the screenshot before it is done.
    if (sizeInFlight_ || screenshotInFlight_) return armFreshFrameLocked(timeouts_.freshFrame);
    const std::uint64_t shot = framesReceived_;
    std::weak_ptr<PageTarget> weak = weak_from_this();
    // A screenshot carries no page scale as a screencast frame does.
    sendLocked("Page.getLayoutMetrics", {}, [weak, epoch](CdpReply reply) {
        auto page = weak.lock();
        if (!page || !reply.ok()) return;
        const auto viewport = reply.result.find("cssVisualViewport");
        if (viewport == reply.result.end() || !viewport->is_object()) return;
        std::lock_guard lock(page->mutex_);
        if (page->epoch_ == epoch) page->takePageScaleLocked(viewport->value("scale", 0.0));
    });
    screenshotInFlight_ =
        sendLocked("Page.captureScreenshot",
                   {{"format", "jpeg"}, {"quality", kJpegQuality}, {"optimizeForSpeed", true}},
                   [weak, epoch, shot](CdpReply reply) {
                       auto page = weak.lock();
                       if (!page) return;
                       {
                           std::lock_guard lock(page->mutex_);
                           if (page->epoch_ != epoch) return;
                           page->screenshotInFlight_ = false;
                           if (page->state_ == State::Ready) page->applySizeLocked();  // held back
                           // Not shown when it failed or a current frame came meanwhile.
                           if (!reply.ok() || (page->framesReceived_ != shot && !page->staleFrame_))
                               return;
                       }
                       auto data = reply.result.find("data");
                       if (data != reply.result.end() && data->is_string()) {
                           page->submitFrame(std::move(data->get_ref<std::string&>()), true);
                       }
                   });
}

void PageTarget::showNoticeLocked(FrameDecoder& decoder, const std::string& text) {
    DecodedFrame frame;
    std::string error;
    if (lastJpeg_.empty() || !decoder.decodeBase64Jpeg(lastJpeg_, frame, error)) frame = {};
    const int width = frame.width > 0 ? frame.width : size_.width;
    const int height = frame.height > 0 ? frame.height : size_.height;
    drawNotice(frame, width, height, text);
    sink_->frame(frame.width, frame.height, std::move(frame.rgba));
}

void PageTarget::showLaunchFailure(const std::string& message) {
    std::lock_guard lock(mutex_);
    if (state_ == State::Closed) return;
    state_ = State::Gone;
    DecodedFrame frame;
    drawNotice(frame, size_.width, size_.height,
               "The web browser could not be started.\n" + message.substr(0, 60));
    sink_->frame(frame.width, frame.height, std::move(frame.rgba));
}

// --- events --------------------------------------------------------------------------------

void PageTarget::reportUrl(std::string url) {
    std::string shown;
    {
        std::lock_guard lock(mutex_);
        if (state_ == State::Closed) return;
        // The page stays at its own URL, so a reload or a reopening never opens the refused
        // address; the user sees what was refused.
        shown = url;
        for (const auto& [page, refusedAddress] : refused_) {
            if (page == url) shown = refusedAddress;
        }
        url_ = std::move(url);
    }
    if (!isKeyboard()) sink_->urlChanged(std::move(shown));
}

void PageTarget::handleDialogLocked(const Json& params) {
    const std::string type = params.value("type", "alert");
    if (isKeyboard()) {
        // The keyboard's own page has nobody to ask and nothing to ask about.
        sendLocked("Page.handleJavaScriptDialog", {{"accept", true}});
        log_.warning("Web view keyboard page opened a JavaScript " + forLog(type) + " dialog");
        return;
    }
    if (leaving_) {
        sendLocked("Page.handleJavaScriptDialog", {{"accept", false}});
        dialogAnsweredAt_ = std::chrono::steady_clock::now();
        log_.info("Web view dismissed a JavaScript " + forLog(type) +
                  " dialog of a page it is leaving: " + forLog(params.value("message", "")));
        return;
    }
    if (dialogsBlocked_ && type != "beforeunload") {
        sendLocked("Page.handleJavaScriptDialog", {{"accept", type == "alert"}});
        dialogAnsweredAt_ = std::chrono::steady_clock::now();
        return;
    }
    PageDialog dialog{.kind = dialogKind(type),
                      .message = params.value("message", ""),
                      .defaultPrompt = params.value("defaultPrompt", "")};
    dialogOpen_ = true;
    ++dialogsOpened_;
    sink_->dialogOpened(std::move(dialog));
}

bool PageTarget::deferForDialogLocked(std::function<void()> navigation) {
    const auto now = std::chrono::steady_clock::now();
    if (std::exchange(leaveNow_, false)) return false;
    if (!dialogOpen_ && !leaving_ && now - dialogAnsweredAt_ >= kDialogSettle) return false;
    if (!leaving_) leavingSince_ = now;
    const bool armed = static_cast<bool>(leaving_);
    leaving_ = std::move(navigation);  // the latest navigation asked for wins
    if (dialogOpen_) {
        // Leaving the page answers its question no.
        dialogOpen_ = false;
        dialogAnsweredAt_ = now;
        sendLocked("Page.handleJavaScriptDialog", {{"accept", false}});
        sink_->dialogClosed();
    }
    if (armed) return true;
    auto host = host_.lock();
    if (!host) {
        leaving_ = {};
        return false;
    }
    std::weak_ptr<PageTarget> weak = weak_from_this();
    host->after(kDialogSettle, [weak, epoch = epoch_] {
        if (auto self = weak.lock()) self->leaveDue(epoch);
    });
    return true;
}

void PageTarget::leaveDue(std::uint64_t epoch) {
    std::lock_guard lock(mutex_);
    if (epoch != epoch_ || !leaving_) return;
    const auto now = std::chrono::steady_clock::now();
    const auto quietFor = now - dialogAnsweredAt_;
    if (quietFor < kDialogSettle && now - leavingSince_ < kLeaveAtMost) {
        auto host = host_.lock();
        if (!host) return;
        std::weak_ptr<PageTarget> weak = weak_from_this();
        host->after(std::chrono::ceil<std::chrono::milliseconds>(kDialogSettle - quietFor),
                    [weak, epoch] {
                        if (auto self = weak.lock()) self->leaveDue(epoch);
                    });
        return;
    }
    if (state_ != State::Ready && state_ != State::Crashed) {
        leaving_ = {};
        return;
    }
    std::function<void()> navigation = std::exchange(leaving_, {});
    leaveNow_ = true;
    navigation();
    leaveNow_ = false;
}

void PageTarget::dialogGoneLocked() {
    if (!std::exchange(dialogOpen_, false)) return;
    sink_->dialogClosed();
}

void PageTarget::openPopupLocked(const std::string& url) {
    if (url.empty() || url == "about:blank") {
        // A pop-up the page means to fill itself; there is nothing to show in its place.
        log_.info("Web view closed an empty pop-up");
        return;
    }
    if (auto why = refuseUrl(url)) {
        log_.warning("Web view refused to open a pop-up at " + forLog(url) + ": " + *why);
        return;
    }
    log_.info("Web view opens a pop-up in place: " + forLog(url));
    navigateLocked(url);
}

void PageTarget::onEvent(CdpEvent& event) {
    const std::string& m = event.method;
    Json& p = event.params;
    if (m == "Page.screencastFrame") {
        // Acknowledged on receipt: the browser sends the next frame while this one decodes.
        std::shared_ptr<BrowserHost> host;
        {
            std::lock_guard lock(mutex_);
            host = host_.lock();
        }
        if (host) {
            host->send("Page.screencastFrameAck", {{"sessionId", p.value("sessionId", 0)}},
                       event.sessionId, {});
        }
        if (auto meta = p.find("metadata"); meta != p.end() && meta->is_object()) {
            std::lock_guard lock(mutex_);
            takePageScaleLocked(meta->value("pageScaleFactor", 0.0));
        }
        {
            // A page that changed its field, or scrolled it, repainted.
            std::lock_guard lock(mutex_);
            takeFieldLocked(false);
        }
        auto data = p.find("data");
        if (data != p.end() && data->is_string()) {
            submitFrame(std::move(data->get_ref<std::string&>()), false);
        }
    } else if (m == "Page.frameStartedLoading") {
        std::lock_guard lock(mutex_);
        if (isMainFrameLocked(p)) {
            loadProgress_ = 0;  // a new load starts over
            loadStageLocked(true, kLoadStarted);
        }
    } else if (m == "Page.frameStoppedLoading") {
        std::lock_guard lock(mutex_);
        if (isMainFrameLocked(p)) loadStageLocked(false, 1);
    } else if (m == "Page.domContentEventFired") {
        std::lock_guard lock(mutex_);
        if (loading_) loadStageLocked(true, kLoadParsed);
    } else if (m == "Page.frameNavigated") {
        const Json& frame = p["frame"];
        if (!frame.is_object() || frame.contains("parentId")) return;  // a subframe
        {
            std::lock_guard lock(mutex_);
            mainFrameId_ = frame.value("id", "");
            framesAtCommit_ = framesReceived_;
            dialogsBlocked_ = false;  // another document may ask again
            pickerId_ = 0;            // its control went with the old document
            if (loading_) loadStageLocked(true, kLoadCommitted);
        }
        // Error pages carry the address that failed in unreachableUrl.
        std::string url = frame.value("unreachableUrl", "");
        if (url.empty()) url = frame.value("url", "") + frame.value("urlFragment", "");
        reportUrl(std::move(url));
    } else if (m == "Page.navigatedWithinDocument") {
        {
            std::lock_guard lock(mutex_);
            if (p.value("frameId", "") != mainFrameId_) return;
        }
        reportUrl(p.value("url", ""));
    } else if (m == "Page.loadEventFired") {
        // A page that painted since it committed keeps sending frames when it changes; only
        // one that has shown nothing of itself yet needs a screenshot.
        std::lock_guard lock(mutex_);
        if (loading_) loadStageLocked(true, kLoadLoaded);
        if (framesReceived_ == framesAtCommit_) requestFreshFrameLocked();
        if (isKeyboard()) {
            showContextLocked();  // a new keyboard page starts plain
        } else {
            takeFieldLocked();  // the focus went with the old document (or autofocus took it)
        }
    } else if (m == "Page.javascriptDialogOpening") {
        std::lock_guard lock(mutex_);
        handleDialogLocked(p);
    } else if (m == "Page.javascriptDialogClosed") {
        // Also sent after our own answer, which has already cleared the flag.
        std::lock_guard lock(mutex_);
        dialogGoneLocked();
        requestFreshFrameLocked();
    } else if (m == "Page.windowOpen") {
        std::lock_guard lock(mutex_);
        if (!isKeyboard() && state_ == State::Ready) openPopupLocked(p.value("url", ""));
    } else if (m == "Runtime.bindingCalled") {
        const std::string key = p.value("payload", "");
        if (isKeyboard() && p.value("name", "") == kKeyBinding && isKeyString(key)) {
            sink_->keyTyped(key);
        }
    } else if (m == "Inspector.targetReloadedAfterCrash") {
        std::lock_guard lock(mutex_);
        if (state_ == State::Crashed) state_ = State::Ready;
    }
}

void PageTarget::onCrashed(const std::string& status, FrameDecoder& decoder) {
    std::lock_guard lock(mutex_);
    if (state_ != State::Ready && state_ != State::Opening) return;
    auto host = host_.lock();
    if (host) host->failPending(sessionId_, "the page crashed");
    dialogGoneLocked();
    loadStageLocked(false, 1);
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

void PageTarget::onDetached(FrameDecoder& decoder) {
    std::lock_guard lock(mutex_);
    if (state_ == State::Closed || state_ == State::Gone) return;
    state_ = State::Gone;
    ++epoch_;
    dialogGoneLocked();
    loadStageLocked(false, 1);
    if (auto host = host_.lock()) host->failPending(sessionId_, "the page was closed");
    log_.warning("Web view page was closed by the browser: " + forLog(url_) +
                 "; it opens again when used");
    showNoticeLocked(decoder, "This page was closed.\nIt opens again when used.");
}

void PageTarget::onBrowserGone(FrameDecoder& decoder) {
    std::lock_guard lock(mutex_);
    if (state_ == State::Closed) return;
    state_ = State::Gone;
    ++epoch_;
    host_.reset();
    dialogGoneLocked();
    loadStageLocked(false, 1);
    showNoticeLocked(decoder, "The web browser stopped.\nThis page opens again when used.");
}

}  // namespace hw::web::chromium
