// The dialog hold-back on its own clock: which dialogs the web view is asked about, and when a
// navigation held back for the page's script goes.

#include "platform/web/chromium/dialog_hold_back.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hw::web::chromium {
namespace {

using namespace std::chrono_literals;
using Kind = DialogHoldBack::Arrival::Kind;

class DialogHoldBackTest : public ::testing::Test {
protected:
    // A navigation that records its going.
    std::function<void()> navigation(const std::string& name) {
        return [this, name] { went.push_back(name); };
    }
    // Calls due() as its timer would, from `now` on, until the navigation goes; returns when.
    DialogHoldBack::Clock::time_point runTimer(DialogHoldBack::Clock::time_point now) {
        for (;;) {
            DialogHoldBack::Due due = dialogs.due(now);
            if (due.wait.count() == 0) {
                if (due.navigation) due.navigation();
                return now;
            }
            now += due.wait;
        }
    }

    DialogHoldBack dialogs;
    std::vector<std::string> went;
    const DialogHoldBack::Clock::time_point t0 = DialogHoldBack::Clock::now();
};

TEST_F(DialogHoldBackTest, AQuietPageNavigatesAtOnce) {
    EXPECT_FALSE(dialogs.hold(navigation("a"), t0).held);
    // An answered dialog holds the next navigation only until the script has settled.
    ASSERT_EQ(dialogs.arrive("alert", t0).kind, Kind::Ask);
    ASSERT_TRUE(dialogs.answer(t0));
    EXPECT_TRUE(dialogs.hold(navigation("b"), t0 + 10ms).held);
    DialogHoldBack fresh;
    ASSERT_EQ(fresh.arrive("alert", t0).kind, Kind::Ask);
    ASSERT_TRUE(fresh.answer(t0));
    EXPECT_FALSE(fresh.hold(navigation("c"), t0 + DialogHoldBack::kSettle).held);
}

TEST_F(DialogHoldBackTest, ANavigationDismissesTheOpenDialogAndGoesOnceTheScriptIsQuiet) {
    ASSERT_EQ(dialogs.arrive("confirm", t0).kind, Kind::Ask);
    const DialogHoldBack::Hold hold = dialogs.hold(navigation("first"), t0);
    EXPECT_TRUE(hold.held);
    EXPECT_TRUE(hold.dismissOpen);
    EXPECT_TRUE(hold.arm);
    EXPECT_FALSE(dialogs.isOpen());
    EXPECT_FALSE(dialogs.answer(t0));  // nothing left to answer

    // Asked again while held: the latest wins, and no second timer is armed.
    const DialogHoldBack::Hold again = dialogs.hold(navigation("second"), t0 + 50ms);
    EXPECT_TRUE(again.held);
    EXPECT_FALSE(again.arm);

    // The script asks on while it is being left: dismissed unseen, and the quiet starts over.
    const DialogHoldBack::Arrival meanwhile = dialogs.arrive("prompt", t0 + 100ms);
    EXPECT_EQ(meanwhile.kind, Kind::Leaving);
    EXPECT_FALSE(meanwhile.accept);
    EXPECT_FALSE(dialogs.isOpen());
    EXPECT_EQ(runTimer(t0 + DialogHoldBack::kSettle), t0 + 100ms + DialogHoldBack::kSettle);
    EXPECT_EQ(went, std::vector<std::string>{"second"});
    EXPECT_FALSE(dialogs.hold(navigation("later"), t0 + 400ms).held);
}

TEST_F(DialogHoldBackTest, AScriptThatNeverStopsAskingIsLeftAfterAtMostTwoSeconds) {
    ASSERT_EQ(dialogs.arrive("alert", t0).kind, Kind::Ask);
    ASSERT_TRUE(dialogs.hold(navigation("away"), t0).held);
    auto now = t0;
    while (went.empty()) {
        DialogHoldBack::Due due = dialogs.due(now);
        if (due.wait.count() == 0) {
            ASSERT_TRUE(due.navigation);
            due.navigation();
            break;
        }
        now += due.wait;
        dialogs.arrive("alert", now - 1ms);  // asks again just before each check
    }
    EXPECT_GE(now - t0, DialogHoldBack::kAtMost);
    EXPECT_LT(now - t0, DialogHoldBack::kAtMost + DialogHoldBack::kSettle);
}

TEST_F(DialogHoldBackTest, BlockedDialogsAreAnsweredAtOnceUntilTheNextDocument) {
    dialogs.block();
    struct Case {
        const char* type;
        Kind kind;
        bool accept;
    };
    for (const Case& c :
         {Case{"alert", Kind::Blocked, true}, Case{"confirm", Kind::Blocked, false},
          Case{"prompt", Kind::Blocked, false}, Case{"beforeunload", Kind::Ask, false}}) {
        SCOPED_TRACE(c.type);
        const DialogHoldBack::Arrival arrival = dialogs.arrive(c.type, t0);
        EXPECT_EQ(arrival.kind, c.kind);
        if (arrival.kind == Kind::Blocked) {
            EXPECT_EQ(arrival.accept, c.accept);
        }
    }
    EXPECT_EQ(dialogs.opened(), 1u);  // only the beforeunload one asked
    ASSERT_TRUE(dialogs.answer(t0));
    dialogs.newDocument();
    EXPECT_EQ(dialogs.arrive("alert", t0).kind, Kind::Ask);
}

TEST_F(DialogHoldBackTest, ADialogThatGoesByItselfIsToldOnce) {
    EXPECT_FALSE(dialogs.gone());
    ASSERT_EQ(dialogs.arrive("alert", t0).kind, Kind::Ask);
    EXPECT_TRUE(dialogs.gone());
    EXPECT_FALSE(dialogs.gone());
    EXPECT_FALSE(dialogs.answer(t0));
}

}  // namespace
}  // namespace hw::web::chromium
