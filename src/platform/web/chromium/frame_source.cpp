#include "platform/web/chromium/frame_source.h"

namespace hw::web::chromium {

void FrameSource::reopen() {
    appliedSize_ = {};
    sizeInFlight_ = screenshotInFlight_ = false;
    // A timer armed for the last target never fires for this one.
    timerArmed_ = false;
}

std::optional<PageSize> FrameSource::sizeToSend() {
    if (size_ == appliedSize_ || sizeInFlight_ || screenshotInFlight_) return std::nullopt;
    appliedSize_ = size_;
    sizeInFlight_ = true;
    return size_;
}

bool FrameSource::sizeAnswered(PageSize sent, bool applied) {
    sizeInFlight_ = false;
    if (!applied) appliedSize_ = {};
    return size_ != sent;
}

bool FrameSource::requestFresh(Clock::time_point now, Clock::duration timeout) {
    // A request while one waits moves its deadline: the frame must show the latest change.
    freshDue_ = now + timeout;
    freshSince_ = framesReceived_;
    return !timerArmed_;
}

FrameSource::Due FrameSource::due(Clock::time_point now, bool canShoot, Clock::duration retry) {
    timerArmed_ = false;
    if (!canShoot) return {};
    if (now < freshDue_) return {.kind = Due::Kind::Wait, .wait = freshDue_ - now};
    // The screencast showed the change itself.
    if (framesReceived_ != freshSince_ && !stale_) return {};
    if (sizeInFlight_ || screenshotInFlight_) return {.kind = Due::Kind::Wait, .wait = retry};
    return {.kind = Due::Kind::Screenshot, .shot = framesReceived_};
}

bool FrameSource::screenshotAnswered(std::uint64_t shot, bool ok) {
    screenshotInFlight_ = false;
    return ok && (framesReceived_ == shot || stale_);
}

bool FrameSource::decoded(bool ok, int width, int height, bool screenshot, std::string jpeg) {
    lastJpeg_ = std::move(jpeg);
    const bool current = ok && width == appliedSize_.width && height == appliedSize_.height;
    if (current || screenshot) {
        ++framesReceived_;
        stale_ = false;
        return false;
    }
    stale_ = true;
    return true;
}

}  // namespace hw::web::chromium
