#pragma once
// DialogHoldBack: a page's JavaScript dialogs and the navigations held back for them.
//
// A dialog the page opens waits for the web view's answer; the page stalls meanwhile (its
// input and screenshots would not be answered). A navigation asked for while a dialog is
// open, or right after one was answered, waits until the page's script has settled: sent at
// once it races the script, and a dialog the script opens in the middle of the navigation can
// no longer be answered (the browser reports the page as not attached). Meanwhile dialogs are
// dismissed unseen, as browsers do while a page is being left, and the navigation goes once
// no dialog came for kSettle (or after kAtMost, whatever the page does). The latest
// navigation asked for wins.
//
//   switch (dialogs.arrive(type, now).kind) { ... }        // Page.javascriptDialogOpening
//   DialogHoldBack::Hold hold = dialogs.hold(navigate, now);
//   if (!hold.held) navigate();                             // else: due() when hold.arm says
//
// It decides only; its owner sends the answers and runs the timers. Threads: none of its
// own; the page target's lock guards it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

namespace hw::web::chromium {

class DialogHoldBack {
public:
    using Clock = std::chrono::steady_clock;
    // How long a page's script must go without opening a dialog before a navigation held
    // back for it goes, and the longest it is held.
    static constexpr std::chrono::milliseconds kSettle{150};
    static constexpr std::chrono::milliseconds kAtMost{2000};

    struct Arrival {
        enum class Kind {
            Ask,      // the web view is asked; the dialog is open until answered or gone
            Leaving,  // dismissed: the page is being left
            Blocked,  // answered at once: the user blocked this document's dialogs
        };
        Kind kind;
        bool accept = false;  // the answer given at once
    };
    // The page opened a dialog of `type` ("alert", "confirm", "prompt", "beforeunload").
    Arrival arrive(std::string_view type, Clock::time_point now);

    // The web view answered: false when the dialog had gone meanwhile (nothing to send).
    bool answer(Clock::time_point now);
    // The dialog went without an answer of ours (closed by the browser, a crash, the target
    // gone): true when one was open, which the web view is told.
    bool gone();

    bool isOpen() const { return open_; }
    // Counts the dialogs the web view was asked about: a command that waited while one was
    // open is not a hang.
    std::uint64_t opened() const { return opened_; }

    // Dialogs of the current document are answered on arrival (beforeunload ones still ask).
    void block() { blocked_ = true; }
    // A new document may ask again.
    void newDocument() { blocked_ = false; }

    struct Hold {
        bool held = false;         // `navigation` waits; due() says when it goes
        bool dismissOpen = false;  // the open dialog is answered no (the web view is told)
        bool arm = false;          // due() is to be called after kSettle
    };
    // A navigation is asked for. Not held: it goes now and is not kept.
    Hold hold(std::function<void()> navigation, Clock::time_point now);

    struct Due {
        std::chrono::milliseconds wait{0};  // > 0: call due() again after this long
        std::function<void()> navigation;   // the navigation to send now (may be empty)
    };
    Due due(Clock::time_point now);
    // The page went away while a navigation waited: it is dropped.
    void drop() { leaving_ = {}; }

private:
    bool open_ = false;
    bool blocked_ = false;
    std::uint64_t opened_ = 0;
    Clock::time_point answeredAt_;
    std::function<void()> leaving_;  // the navigation waiting for the script to settle
    Clock::time_point leavingSince_;
};

}  // namespace hw::web::chromium
