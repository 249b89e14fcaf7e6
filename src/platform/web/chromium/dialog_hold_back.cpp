/*
 * Decides whether a dialog is asked or answered at once, and whether a navigation goes now or
 * waits. hold() stores the navigation, and each dialog arrive() then dismisses restarts the quiet
 * period. due() hands the navigation out once that period or the overall limit has passed.
 */
#include "platform/web/chromium/dialog_hold_back.h"

#include <utility>

namespace hw::web::chromium {

DialogHoldBack::Arrival DialogHoldBack::arrive(std::string_view type, Clock::time_point now) {
    if (leaving_) {
        answeredAt_ = now;
        return {Arrival::Kind::Leaving, false};
    }
    if (blocked_ && type != "beforeunload") {
        answeredAt_ = now;
        return {Arrival::Kind::Blocked, type == "alert"};
    }
    open_ = true;
    ++opened_;
    return {Arrival::Kind::Ask};
}

bool DialogHoldBack::answer(Clock::time_point now) {
    if (!open_) return false;
    open_ = false;
    answeredAt_ = now;
    return true;
}

bool DialogHoldBack::gone() {
    return std::exchange(open_, false);
}

DialogHoldBack::Hold DialogHoldBack::hold(std::function<void()> navigation, Clock::time_point now) {
    if (!open_ && !leaving_ && now - answeredAt_ >= kSettle) return {};
    // Only the first navigation held asks for a timer; one that replaces it is sent by the due()
    // call already pending.
    Hold hold{.held = true, .arm = !leaving_};
    if (!leaving_) leavingSince_ = now;
    leaving_ = std::move(navigation);
    if (open_) {
        // Leaving the page answers its question no.
        open_ = false;
        answeredAt_ = now;
        hold.dismissOpen = true;
    }
    return hold;
}

DialogHoldBack::Due DialogHoldBack::due(Clock::time_point now) {
    if (!leaving_) return {};
    const auto quietFor = now - answeredAt_;
    if (quietFor < kSettle && now - leavingSince_ < kAtMost) {
        // Answered 60 ms ago: wait 150 - 60 = 90 ms. Rounding up keeps the wait above 0, which
        // would mean no further call.
        return {.wait = std::chrono::ceil<std::chrono::milliseconds>(kSettle - quietFor)};
    }
    return {.navigation = std::exchange(leaving_, {})};
}

}  // namespace hw::web::chromium
