#pragma once
// PageTarget: one web view's page in Chromium, a page target (a tab of the browser's window).
//
// Life of a target: openIfGone() creates it (Target.createTarget), attaches to it (flat
// session) and enables what the web view needs (page events, the page size as a
// device-metrics override, focus emulation, which keeps a tab that is not in front rendering,
// the JPEG screencast; for the keyboard page also the runtime and its key binding).
//
// Controls whose pop-ups a headless browser does not paint (selects, date, time, colour and
// file fields) are reported to the web view after the click that hit them and set by its
// answer (picker_script.h). The main frame's load stages are reported as its progress.
//
// JavaScript dialogs go to the web view (PageSink::dialogOpened) and wait for its answer; the
// page's input and screenshots are held back meanwhile (the page would not answer them).
// The keyboard page's dialogs are accepted at once. A navigation asked for while a dialog is
// open, or right after one was answered, waits until the page's script has settled: sent at
// once it races the script, and a dialog the script opens in the middle of the navigation can
// no longer be answered (the browser reports the page as not attached). Meanwhile dialogs are
// dismissed unseen, as browsers do while a page is being left, and the navigation goes once
// no dialog came for kDialogSettle (or after kLeaveAtMost, whatever the page does). Only then is
// the page ready, and the first time it reports initialized().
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
// backend restarts the browser then). Commands to a page that stops answering time out
// (logged once), so a hung page never holds anything up.
//
// Threads: the WebPage-like operations are called on the main thread and never block; the
// on…() handlers run on the browser's I/O thread, frameDecoded() on its frame worker. State
// is guarded by one mutex; the lock is never held while calling into the backend's slot
// (which may restart a browser).
//
// Ownership: ChromiumPage (the web view's WebPage) owns the target; commands in flight keep
// no reference to it, the backend's browser slot and the browser host refer to it weakly.

#include "platform/web/chromium/cdp_connection.h"
#include "platform/web/chromium/frame_decoder.h"
#include "platform/web/web_view_backend.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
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
    std::chrono::milliseconds command{10000};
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
    void loadUrl(const std::string& url);
    void reload();
    void goBack();
    void goForward();
    void canGoBack(BoolCallback answer);
    void canGoForward(BoolCallback answer);
    void resize(PageSize size);
    void click(Vec2 pixel);
    void scroll(Vec2 delta, Vec2 pixel);
    void keyInput(const std::string& key);
    void touch(TouchType type, const std::vector<TouchPoint>& fingers, double seconds);
    void answerDialog(bool accept, const std::string& promptText);
    void blockDialogs();
    void stop();
    void answerPicker(const PickerAnswer& answer);
    void press(PressType type, Vec2 pixel);
    void showContext(const KeyboardContext& context);
    void close();
    // A download of this page's (the browser host saves it).
    void reportDownload(PageDownload download) { sink_->download(std::move(download)); }

    // --- the backend's slot (main thread) ---
    // Creates the target in `host` when the page is Gone (or new): at its last URL.
    void openIfGone(const std::shared_ptr<BrowserHost>& host);
    // The browser could not be started: the page shows why until it is used again.
    void showLaunchFailure(const std::string& message);

    // --- the browser host (I/O thread) ---
    // A session event; frame data may be moved out of it.
    void onEvent(CdpEvent& event);
    void onCrashed(const std::string& status, FrameDecoder& decoder);
    void onDetached(FrameDecoder& decoder);
    void onBrowserGone(FrameDecoder& decoder);

    State state() const;
    std::string targetId() const;
    bool isKeyboard() const { return content_ == PageContent::Keyboard; }

private:
    // Sends a command on the current session; false when there is none. Timeouts are logged
    // once as "not responding".
    bool sendLocked(const std::string& method, Json params, ReplyHandler onReply = {},
                    std::chrono::milliseconds timeout = {});
    bool sendAttemptLocked(const std::string& method, Json params, ReplyHandler onReply,
                           std::chrono::milliseconds timeout, int retries);
    void retryLater(std::uint64_t epoch, const std::string& method, Json params,
                    ReplyHandler onReply, std::chrono::milliseconds timeout, int retries,
                    CdpReply refused);
    // `dialogs`: dialogsOpened_ when the command was sent.
    void noteReply(std::uint64_t epoch, std::uint64_t dialogs, const CdpReply& reply);
    void afterAttached(std::uint64_t epoch, const std::string& sessionId);
    void becomeReady(std::uint64_t epoch);
    void navigateLocked(const std::string& url);
    void applySizeLocked();
    void startScreencastLocked();
    // A point in the page's device pixels as the visual viewport's CSS pixels input takes.
    Vec2 cssPointLocked(Vec2 pixel) const;
    // Keeps a page scale the browser reported, when it is a usable one.
    void takePageScaleLocked(double scale);
    // Makes sure a frame newer than now is shown soon: when the screencast sends none within
    // the fresh-frame timeout, a screenshot is taken.
    void requestFreshFrameLocked();
    void armFreshFrameLocked(std::chrono::steady_clock::duration delay);
    void freshFrameDue(std::uint64_t epoch);  // on the timer thread
    void historyStep(int direction);
    void historyStepLocked(int direction);
    // The entry `direction` steps from the current one in a Page.getNavigationHistory
    // result, or nullptr when there is none.
    static const Json* historyEntry(const Json& history, int direction);
    void canGo(int direction, BoolCallback answer);
    // Hands a frame to the browser's frame worker; `screenshot`: taken on request at the
    // page's current size (not a screencast frame).
    void submitFrame(std::string&& base64, bool screenshot);
    // On the frame worker's thread.
    void frameDecoded(bool ok, DecodedFrame& frame, std::string& jpeg, const std::string& error,
                      bool screenshot);
    void showNoticeLocked(FrameDecoder& decoder, const std::string& text);
    void reportUrl(std::string url);
    void handleDialogLocked(const Json& params);
    // Holds `navigation` back while the page's script may still open dialogs (see above);
    // false when it may go now.
    bool deferForDialogLocked(std::function<void()> navigation);
    void leaveDue(std::uint64_t epoch);  // on the timer thread
    void reloadLocked();
    // The open dialog went without an answer of ours: the web view is told.
    void dialogGoneLocked();
    void openPopupLocked(const std::string& url);
    // After a click: the control it hit, when one waits for the window (picker_script.h).
    void takePicker(std::uint64_t epoch);
    // Asks the page's field script what its focused field is now (one question at a time;
    // one asked for meanwhile follows the answer); `anyTime` false: at most every
    // kFieldPollInterval, for frames.
    void takeFieldLocked(bool anyTime = true);
    // Shows the context on the keyboard page.
    void showContextLocked();
    // The event is about the main frame.
    bool isMainFrameLocked(const Json& params) const;
    // The main frame's load reached a stage (reported only when it goes forward or ends).
    void loadStageLocked(bool loading, float progress);
    bool reviveIfGone(const std::string* url);

    const PageContent content_;
    const std::shared_ptr<PageSink> sink_;
    Log& log_;
    const std::string keyboardUrl_;
    const PageTimeouts timeouts_;
    const std::function<void()> revive_;
    const std::size_t
        frameLane_;  // which of the browser's frame workers decodes this page's frames

    mutable std::mutex mutex_;
    State state_ = State::Gone;
    std::weak_ptr<BrowserHost> host_;
    std::uint64_t epoch_ = 0;  // one per opening; stale callbacks compare it
    std::string targetId_;
    std::string sessionId_;
    std::string mainFrameId_;
    PageSize size_;
    PageSize appliedSize_;  // last size sent
    bool sizeInFlight_ = false;
    bool screenshotInFlight_ = false;
    std::string url_;         // last committed URL, or the one asked for before any commit
    std::string pendingUrl_;  // asked for while opening
    // (error page shown for a refused address, that address), the latest last.
    std::vector<std::pair<std::string, std::string>> refused_;
    // The page's dialog waits for the web view's answer: the page stalls (screenshots too).
    bool dialogOpen_ = false;
    bool dialogsBlocked_ = false;      // answered on arrival until the next document
    std::uint64_t dialogsOpened_ = 0;  // a command that waited for one is not a hang
    std::chrono::steady_clock::time_point dialogAnsweredAt_;
    // Added to a touch's time to give the browser's clock (seconds since the epoch); set at
    // the start of each touch sequence.
    double touchClockOffset_ = 0;
    // Device pixels per CSS pixel of the page's visual viewport, from the latest frame: a page
    // without a viewport tag is laid out 980 CSS pixels wide and shown zoomed out to fit, and
    // input is given in the visual viewport's CSS pixels.
    double pageScale_ = 1;
    long long pickerId_ = 0;   // the page's control waiting for the window, 0: none
    bool fieldAsked_ = false;  // a question to the field script waits for its answer
    bool fieldAgain_ = false;  // and another one follows it
    std::chrono::steady_clock::time_point fieldAskedAt_;
    KeyboardContext context_;  // what the keyboard page shows
    bool loading_ = false;     // the main frame is loading
    float loadProgress_ = 0;
    std::function<void()> leaving_;  // the navigation waiting for the script to settle
    std::chrono::steady_clock::time_point leavingSince_;
    bool leaveNow_ = false;  // leaving_ runs: it goes without waiting again
    bool initializedReported_ = false;
    bool hangReported_ = false;
    std::uint64_t framesReceived_ = 0;
    std::uint64_t framesAtCommit_ = 0;  // framesReceived_ when the main frame last committed
    bool freshFramePending_ = false;    // a fresh-frame timer is armed
    std::chrono::steady_clock::time_point freshFrameDue_;
    std::uint64_t freshFrameSince_ = 0;  // framesReceived_ at the latest request
    bool staleFrame_ = false;            // the last frame shown predates the last size change
    std::string lastJpeg_;               // base64 of the last frame, for notices over it
};

}  // namespace hw::web::chromium
