#pragma once
// FrameSource: what a page shows and at what size. The screencast sends frames only when it
// sees a change, so after a load, input or resize with no new frame for a while a screenshot
// is taken; a frame drawn before the latest size change is not taken as current.
//
// Page sizes go one at a time, the latest when the one in flight is answered, and never while
// a screenshot is in flight: the browser puts back the page size a screenshot started with
// when it completes, so a size sent meanwhile would be undone. A screenshot in turn waits for
// the size in flight.
//
//   if (auto size = frames.sizeToSend()) send(setDeviceMetricsOverride(*size));
//   if (frames.requestFresh(now, timeout)) armTimer(timeout);   // timer: frames.due(...)
//
// It decides only; its owner sends the commands, runs the timers and hands frames on.
// Threads: none of its own; the page target's lock guards it.

#include "platform/web/web_view_backend.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace hw::web::chromium {

class FrameSource {
public:
    using Clock = std::chrono::steady_clock;

    explicit FrameSource(PageSize size) : size_(size) {}

    // A new target: nothing of the last one's is in place or in flight.
    void reopen();

    // --- size ---
    void resize(PageSize size) { size_ = size; }
    PageSize size() const { return size_; }
    // The size to send now, marked in flight; nullopt when it is in place or must wait.
    std::optional<PageSize> sizeToSend();
    // The size sent was answered (`applied` false: it failed and goes again with the next
    // change). True when another size waits to be sent.
    bool sizeAnswered(PageSize sent, bool applied);

    // --- fresh frames ---
    // A frame newer than now is wanted within `timeout`: true when the timer is to be armed
    // (one that is armed already is moved to the new deadline).
    bool requestFresh(Clock::time_point now, Clock::duration timeout);
    // The timer was armed.
    void armed() { timerArmed_ = true; }
    struct Due {
        enum class Kind { Nothing, Wait, Screenshot };
        Kind kind = Kind::Nothing;
        Clock::duration wait{};  // Wait: arm the timer again for this long
        std::uint64_t shot = 0;  // Screenshot: pass to screenshotAnswered()
    };
    // The timer fired. `canShoot`: the page would answer a screenshot now (it is ready and
    // shows no dialog; the dialog's answer asks for a fresh frame again). `retry`: how long to
    // wait when a size or screenshot in flight holds it up.
    Due due(Clock::time_point now, bool canShoot, Clock::duration retry);
    void screenshotSent(bool sent) { screenshotInFlight_ = sent; }
    // The screenshot's answer came: true when it is to be shown (it worked and no current
    // frame came meanwhile).
    bool screenshotAnswered(std::uint64_t shot, bool ok);

    // --- frames ---
    // A frame was decoded (`screenshot`: taken on request at the page's current size). Keeps
    // `jpeg` for notices over it. True when it predates the latest size change, so a fresh
    // frame is wanted (a page that does not animate sends nothing newer by itself).
    bool decoded(bool ok, int width, int height, bool screenshot, std::string jpeg);
    // The main frame committed a new document.
    void committed() { framesAtCommit_ = framesReceived_; }
    bool paintedSinceCommit() const { return framesReceived_ != framesAtCommit_; }
    // Base64 JPEG of the last frame ("" before the first).
    const std::string& lastJpeg() const { return lastJpeg_; }

private:
    PageSize size_;
    PageSize appliedSize_;  // last size sent
    bool sizeInFlight_ = false;
    bool screenshotInFlight_ = false;
    std::uint64_t framesReceived_ = 0;
    std::uint64_t framesAtCommit_ = 0;  // framesReceived_ when the main frame last committed
    bool timerArmed_ = false;
    Clock::time_point freshDue_;
    std::uint64_t freshSince_ = 0;  // framesReceived_ at the latest request
    bool stale_ = false;            // the last frame shown predates the last size change
    std::string lastJpeg_;
};

}  // namespace hw::web::chromium
