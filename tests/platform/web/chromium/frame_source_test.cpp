// The frame source on its own clock: page sizes one at a time around screenshots, and a
// screenshot only when the screencast shows nothing newer.

#include "platform/web/chromium/frame_source.h"

#include <gtest/gtest.h>

namespace hw::web::chromium {
namespace {

using namespace std::chrono_literals;
using Kind = FrameSource::Due::Kind;

constexpr FrameSource::Clock::duration kTimeout = 150ms;

class FrameSourceTest : public ::testing::Test {
protected:
    FrameSourceTest() {
        const auto size = frames.sizeToSend();
        EXPECT_TRUE(size && *size == (PageSize{800, 600}));
        EXPECT_FALSE(frames.sizeAnswered(*size, true));
    }
    // A screencast frame of `size`.
    bool frameOf(PageSize size) {
        return frames.decoded(true, size.width, size.height, false, "f");
    }

    FrameSource frames{{800, 600}};
    const FrameSource::Clock::time_point t0 = FrameSource::Clock::now();
};

TEST_F(FrameSourceTest, SizesGoOneAtATimeTheLatestLastAndNeverDuringAScreenshot) {
    frames.resize({400, 300});
    const auto first = frames.sizeToSend();
    ASSERT_TRUE(first);
    frames.resize({500, 300});
    frames.resize({600, 300});
    EXPECT_FALSE(frames.sizeToSend());  // one in flight
    EXPECT_TRUE(frames.sizeAnswered(*first, true));

    frames.screenshotSent(true);
    EXPECT_FALSE(frames.sizeToSend());  // the screenshot would put the old size back
    EXPECT_FALSE(frames.screenshotAnswered(0, false));
    const auto latest = frames.sizeToSend();
    ASSERT_TRUE(latest);
    EXPECT_EQ(*latest, (PageSize{600, 300}));

    // A size that failed goes again with the next change, even back to it.
    EXPECT_FALSE(frames.sizeAnswered(*latest, false));
    frames.resize({600, 300});
    EXPECT_TRUE(frames.sizeToSend());
}

TEST_F(FrameSourceTest, AScreenshotIsTakenOnlyWhenNoCurrentFrameCameInTime) {
    ASSERT_TRUE(frames.requestFresh(t0, kTimeout));
    frames.armed();
    EXPECT_FALSE(frames.requestFresh(t0 + 100ms, kTimeout));  // moves the armed timer's deadline
    FrameSource::Due due = frames.due(t0 + kTimeout, true, kTimeout);
    EXPECT_EQ(due.kind, Kind::Wait);
    EXPECT_EQ(due.wait, 100ms);
    frames.armed();

    // A frame of the size in place came: the screencast showed the change.
    EXPECT_FALSE(frameOf({800, 600}));
    EXPECT_EQ(frames.due(t0 + 250ms, true, kTimeout).kind, Kind::Nothing);

    // A frame drawn before the latest size: not current, so a screenshot follows.
    frames.resize({400, 300});
    ASSERT_TRUE(frames.sizeToSend());
    ASSERT_TRUE(frames.requestFresh(t0 + 300ms, kTimeout));
    frames.armed();
    EXPECT_TRUE(frameOf({800, 600}));
    due = frames.due(t0 + 450ms, true, kTimeout);
    EXPECT_EQ(due.kind, Kind::Wait);  // the size in flight first
    EXPECT_EQ(due.wait, kTimeout);
    frames.armed();
    EXPECT_FALSE(frames.sizeAnswered({400, 300}, true));
    due = frames.due(t0 + 600ms, true, kTimeout);
    ASSERT_EQ(due.kind, Kind::Screenshot);
    frames.screenshotSent(true);
    EXPECT_TRUE(frames.screenshotAnswered(due.shot, true));
    EXPECT_FALSE(frames.decoded(true, 400, 300, true, "shot"));
    EXPECT_EQ(frames.lastJpeg(), "shot");
}

TEST_F(FrameSourceTest, AScreenshotOvertakenByACurrentFrameIsNotShown) {
    ASSERT_TRUE(frames.requestFresh(t0, kTimeout));
    frames.armed();
    const FrameSource::Due due = frames.due(t0 + kTimeout, true, kTimeout);
    ASSERT_EQ(due.kind, Kind::Screenshot);
    frames.screenshotSent(true);
    frameOf({800, 600});
    EXPECT_FALSE(frames.screenshotAnswered(due.shot, true));
}

TEST_F(FrameSourceTest, APageThatCannotAnswerGetsNoScreenshotAndAskingAgainArmsAgain) {
    ASSERT_TRUE(frames.requestFresh(t0, kTimeout));
    frames.armed();
    EXPECT_EQ(frames.due(t0 + kTimeout, false, kTimeout).kind, Kind::Nothing);
    EXPECT_TRUE(frames.requestFresh(t0 + 200ms, kTimeout));
}

TEST_F(FrameSourceTest, ATargetOpenedAgainArmsItsOwnTimerAndSendsItsSizeAgain) {
    // The last target's timer never fires for this one (its browser went).
    ASSERT_TRUE(frames.requestFresh(t0, kTimeout));
    frames.armed();
    frames.reopen();
    EXPECT_TRUE(frames.requestFresh(t0 + 10ms, kTimeout));
    const auto size = frames.sizeToSend();
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, (PageSize{800, 600}));
}

}  // namespace
}  // namespace hw::web::chromium
