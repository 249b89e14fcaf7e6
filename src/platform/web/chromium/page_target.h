#pragma once
// PageTarget: one web view's page in Chromium, a page target (a tab of the browser's window),
// and the life of that page.
//
// Life of a target: openIfGone() creates it (Target.createTarget), attaches to it (flat
// session) and enables what the web view needs (page events, the page size as a
// device-metrics override, focus emulation, which keeps a tab that is not in front rendering,
// the JPEG screencast; for the keyboard page also the runtime and its key binding). Only then
// is the page ready, and the first time it reports initialized().
//
//   Gone --open--> Opening --set up--> Ready --renderer crash--> Crashed
//                                        ^                            |
//                                        +---- navigate or reload ----+
//   Opening, Ready, Crashed --browser exit, target gone--> Gone --next use--> Opening
//   any --web view destroyed--> Closed
//
// A crashed page shows a notice over its last frame and recovers on the next navigation or
// reload (once: a page that crashes again shows the notice again). The keyboard page, which
// has no control to reload it with, reloads by itself when it crashes. A page whose browser
// exited shows a notice and is opened again, at its last URL, when it is next used (the
// backend restarts the browser then). Each opening is an epoch: what was in flight for an
// earlier one (replies, timers, frames) is dropped when it comes back.
//
// The page's other jobs are parts of their own, which decide while the target sends:
// JavaScript dialogs and the navigations held back for them (dialog_hold_back.h; the
// keyboard page's dialogs are accepted at once), frames, screenshots and the page size
// (frame_source.h), input in the page's coordinates (input_mapping.h), the main frame's load
// progress (load_progress.h), pop-ups opened in place (pop_up.h), back and forward
// (navigation_history.h), and the controls whose pop-ups a headless browser does not paint
// (picker_script.h), reported after the click that hit them and set by the web view's answer.
// Commands refused while a navigation moves the page to another renderer are sent again;
// commands to a page that stops answering time out (logged once), so a hung page never holds
// anything up.
//
// Threads: the WebPage-like operations are called on the main thread and never block; the
// on…() handlers run on the browser's I/O thread, decoded frames arrive on its frame worker.
// One mutex guards the target and its parts (clang checks the `...Locked` convention, see
// platform/engine/annotated_mutex.h); every callback the browser's threads run comes through
// ifCurrentLocked(), which takes the lock and runs it only while the target lives at the
// epoch it was made in. The lock is never held while calling into the backend's slot (which
// may restart a browser) or while a frame is handed to the web view.
//
// Ownership: ChromiumPage (the web view's WebPage) owns the target; commands in flight keep
// no reference to it, the backend's browser slot and the browser host refer to it weakly.

#include "platform/engine/annotated_mutex.h"
#include "platform/web/chromium/cdp_connection.h"
#include "platform/web/chromium/dialog_hold_back.h"
#include "platform/web/chromium/frame_source.h"
#include "platform/web/chromium/input_mapping.h"
#include "platform/web/chromium/load_progress.h"
#include "platform/web/web_view_backend.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace hw {
class Log;
}

namespace hw::web::chromium {

class BrowserHost;
class FrameDecoder;

// Command timeouts. A navigation's answer waits for the response headers, which a slow server
// may take a while to send.
struct PageTimeouts {
    std::chrono::milliseconds command = kDefaultCommandTimeout;
    std::chrono::milliseconds navigate{30000};
    // After load or input with no new screencast frame for this long, a screenshot is taken
    // (the screencast sends frames only when it sees a change).
    std::chrono::milliseconds freshFrame{150};
};

class PageTarget : public std::enable_shared_from_this<PageTarget> {
public:
    enum class State { Opening, Ready, Crashed, Gone, Closed };

    // `keyboardUrl`: what a keyboard page shows. `revive` asks the backend to make sure this
    // page's browser runs and that every Gone page on it is opening again (main thread).
    PageTarget(const PageOptions& options, std::shared_ptr<PageSink> sink, Log& log,
               std::string keyboardUrl, PageTimeouts timeouts, std::function<void()> revive);

    // --- main thread (through ChromiumPage) ---
    void loadUrl(const std::string& url) EXCLUDES(mutex_);
    void reload() EXCLUDES(mutex_);
    void goBack() EXCLUDES(mutex_) { historyStep(-1); }
    void goForward() EXCLUDES(mutex_) { historyStep(+1); }
    void canGoBack(BoolCallback answer) EXCLUDES(mutex_) { canGo(-1, std::move(answer)); }
    void canGoForward(BoolCallback answer) EXCLUDES(mutex_) { canGo(+1, std::move(answer)); }
    void resize(PageSize size) EXCLUDES(mutex_);
    void click(Vec2 pixel) EXCLUDES(mutex_);
    void scroll(Vec2 delta, Vec2 pixel) EXCLUDES(mutex_);
    void keyInput(const std::string& key) EXCLUDES(mutex_);
    void touch(TouchType type, const std::vector<TouchPoint>& fingers, double seconds)
        EXCLUDES(mutex_);
    void answerDialog(bool accept, const std::string& promptText) EXCLUDES(mutex_);
    void blockDialogs() EXCLUDES(mutex_);
    void stop() EXCLUDES(mutex_);
    void answerPicker(const PickerAnswer& answer) EXCLUDES(mutex_);
    void press(PressType type, Vec2 pixel) EXCLUDES(mutex_);
    void showContext(const KeyboardContext& context) EXCLUDES(mutex_);
    void close() EXCLUDES(mutex_);
    // A download of this page's (the browser host saves it).
    void reportDownload(PageDownload download) { sink_->download(std::move(download)); }

    // --- the backend's slot (main thread) ---
    // Creates the target in `host` when the page is Gone (or new): at its last URL.
    void openIfGone(const std::shared_ptr<BrowserHost>& host) EXCLUDES(mutex_);
    // The browser could not be started: the page shows why until it is used again.
    void showLaunchFailure(const std::string& message) EXCLUDES(mutex_);

    // --- the browser host (I/O thread) ---
    // A session event; frame data may be moved out of it.
    void onEvent(CdpEvent& event) EXCLUDES(mutex_);
    void onCrashed(const std::string& status, FrameDecoder& decoder) EXCLUDES(mutex_);
    void onDetached(FrameDecoder& decoder) EXCLUDES(mutex_);
    // The title of the page at `url` is `title` now (the browser's target info, or the
    // document asked once it was parsed).
    void onTitle(const std::string& url, const std::string& title) EXCLUDES(mutex_);
    void onBrowserGone(FrameDecoder& decoder) EXCLUDES(mutex_);

    State state() const EXCLUDES(mutex_);
    std::string targetId() const EXCLUDES(mutex_);
    bool isKeyboard() const { return content_ == PageContent::Keyboard; }

private:
    // Wraps `handler` for a thread of the browser's (a reply, a timer, a decoded frame): the
    // wrapper runs it under the lock, and only while this target still exists and is at the
    // epoch current now. The wrapper returns false when it did not run, otherwise what the
    // handler returned (true for a handler that returns nothing).
    template <class... Args, class Handler>
    auto ifCurrentLocked(Handler handler) REQUIRES(mutex_);

    // --- life ---
    void createdLocked(const std::shared_ptr<BrowserHost>& host, const std::string& targetId)
        REQUIRES(mutex_);
    void attachedLocked(const std::string& sessionId) REQUIRES(mutex_);
    void becomeReadyLocked() REQUIRES(mutex_);
    // The target is lost: a new one is opened on the next use.
    void goneLocked() REQUIRES(mutex_);
    // The page is used: a Gone one asks for its browser and is opened again (at `url` when
    // given). False when the page is closed.
    bool reviveIfGone(const std::string* url) EXCLUDES(mutex_);
    void showNoticeLocked(FrameDecoder& decoder, const std::string& text) REQUIRES(mutex_);

    // --- commands ---
    // Sends a command on the current session; false when there is none. Commands refused
    // while a navigation moves the page to another renderer are sent again; timeouts are
    // logged once as "not responding". `onReply` runs without the lock, and also when the
    // target is gone.
    bool sendLocked(const std::string& method, Json params, ReplyHandler onReply = {},
                    std::chrono::milliseconds timeout = {}) REQUIRES(mutex_);
    bool sendAttemptLocked(const std::string& method, Json params, ReplyHandler onReply,
                           std::chrono::milliseconds timeout, int retries) REQUIRES(mutex_);
    // `dialogs`: dialogs_.opened() when the command was sent.
    void noteReplyLocked(std::uint64_t dialogs, const CdpReply& reply) REQUIRES(mutex_);
    // Runs `task` on the I/O thread after `delay`, through ifCurrentLocked().
    template <class Task>
    void afterLocked(std::chrono::milliseconds delay, Task task) REQUIRES(mutex_);

    // --- navigation ---
    void navigateLocked(const std::string& url) REQUIRES(mutex_);
    void navigateNowLocked(const std::string& url) REQUIRES(mutex_);
    void reloadLocked() REQUIRES(mutex_);
    void reloadNowLocked() REQUIRES(mutex_);
    void historyStep(int direction) EXCLUDES(mutex_);
    void historyStepLocked(int direction) REQUIRES(mutex_);
    void canGo(int direction, BoolCallback answer) EXCLUDES(mutex_);
    void reportUrlLocked(std::string url) REQUIRES(mutex_);
    // The event is about the main frame.
    bool isMainFrameLocked(const Json& params) const REQUIRES(mutex_);
    void reportLoadLocked(std::optional<LoadReport> report) REQUIRES(mutex_);

    // --- dialogs ---
    void dialogOpeningLocked(const Json& params) REQUIRES(mutex_);
    // Holds `navigation` back while the page's script may still open dialogs; false when it
    // may go now.
    bool holdForDialogLocked(std::function<void()> navigation) REQUIRES(mutex_);
    void leaveDueLocked() REQUIRES(mutex_);
    // The open dialog went without an answer of ours: the web view is told.
    void dialogGoneLocked() REQUIRES(mutex_);
    // Input goes to a page that is ready and shows no dialog (it would hold the input).
    bool takesInputLocked() const REQUIRES(mutex_);

    // --- frames ---
    void onEventLocked(CdpEvent& event) REQUIRES(mutex_);
    void applySizeLocked() REQUIRES(mutex_);
    void startScreencastLocked() REQUIRES(mutex_);
    // Makes sure a frame newer than now is shown soon: when the screencast sends none within
    // the fresh-frame timeout, a screenshot is taken.
    void requestFreshFrameLocked() REQUIRES(mutex_);
    void armFreshFrameLocked(std::chrono::steady_clock::duration delay) REQUIRES(mutex_);
    void freshFrameDueLocked() REQUIRES(mutex_);
    // Asks the document for its title and reports it.
    void requestTitleLocked() REQUIRES(mutex_);
    // Hands a frame to the browser's frame worker; `screenshot`: taken on request at the
    // page's current size (not a screencast frame).
    void submitFrameLocked(std::string&& base64, bool screenshot) REQUIRES(mutex_);

    // --- pickers ---
    // After a click: the control it hit, when one waits for the window (picker_script.h).
    void takePickerLocked() REQUIRES(mutex_);

    // --- text fields ---
    // Asks the page's field script what its focused field is now (field_script.h): one
    // question at a time, one asked for meanwhile follows the answer; `anyTime` false (for
    // frames): at most every kFieldPollInterval.
    void takeFieldLocked(bool anyTime = true) REQUIRES(mutex_);
    // Shows the context on the keyboard page.
    void showContextLocked() REQUIRES(mutex_);

    const PageContent content_;
    const std::shared_ptr<PageSink> sink_;
    Log& log_;
    const std::string keyboardUrl_;
    const PageTimeouts timeouts_;
    const std::function<void()> revive_;
    const std::size_t
        frameLane_;  // which of the browser's frame workers decodes this page's frames

    mutable Mutex mutex_;
    State state_ GUARDED_BY(mutex_) = State::Gone;
    std::weak_ptr<BrowserHost> host_ GUARDED_BY(mutex_);
    std::uint64_t epoch_ GUARDED_BY(mutex_) = 0;  // one per opening
    std::string targetId_ GUARDED_BY(mutex_);
    std::string sessionId_ GUARDED_BY(mutex_);
    std::string mainFrameId_ GUARDED_BY(mutex_);
    // Last committed URL, or the one asked for before any commit.
    std::string url_ GUARDED_BY(mutex_);
    std::string pendingUrl_ GUARDED_BY(mutex_);  // asked for while opening
    // (error page shown for a refused address, that address), the latest last.
    std::vector<std::pair<std::string, std::string>> refused_ GUARDED_BY(mutex_);
    long long pickerId_ GUARDED_BY(mutex_) = 0;   // the control waiting for the window, 0: none
    bool fieldAsked_ GUARDED_BY(mutex_) = false;  // a question to the field script is out
    bool fieldAgain_ GUARDED_BY(mutex_) = false;  // and another one follows it
    std::chrono::steady_clock::time_point fieldAskedAt_ GUARDED_BY(mutex_);
    KeyboardContext context_ GUARDED_BY(mutex_);  // what the keyboard page shows
    bool initializedReported_ GUARDED_BY(mutex_) = false;
    bool hangReported_ GUARDED_BY(mutex_) = false;
    DialogHoldBack dialogs_ GUARDED_BY(mutex_);
    FrameSource frames_ GUARDED_BY(mutex_);
    InputMapping input_ GUARDED_BY(mutex_);
    LoadProgress load_ GUARDED_BY(mutex_);
};

}  // namespace hw::web::chromium
