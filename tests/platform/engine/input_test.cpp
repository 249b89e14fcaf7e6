// Input: edges last one frame, no edge is lost, touches drive the pointer.
#include "platform/engine/input.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

// Queues raw mouse, key and touch events and calls beginFrame to turn them into the state that a
// frame sees. Queries change only at beginFrame, so each test alternates between queueing and
// starting a frame. Down and up edges hold for a single frame, and events that would hide an edge
// are held back for later frames. Touches and the mouse can stand in for each other, which the
// later tests follow in both directions.
TEST(InputTest, MouseEdgesLastExactlyOneFrame) {
    Input in;
    in.queueMouseButton(0, true);
    in.beginFrame();
    EXPECT_TRUE(in.getMouseButtonDown(0));
    EXPECT_TRUE(in.getMouseButton(0));
    // With nothing queued, a new frame clears the edge but leaves the button held.
    in.beginFrame();
    EXPECT_FALSE(in.getMouseButtonDown(0));
    EXPECT_TRUE(in.getMouseButton(0));
    in.queueMouseButton(0, false);
    in.beginFrame();
    EXPECT_TRUE(in.getMouseButtonUp(0));
    EXPECT_FALSE(in.getMouseButton(0));
    in.beginFrame();
    EXPECT_FALSE(in.getMouseButtonUp(0));
}

TEST(InputTest, PressAndReleaseInOneFrameAreSpreadOverTwo) {
    Input in;
    in.queueKey(KeyCode::W, true);
    in.queueKey(KeyCode::W, false);
    in.queueMouseButton(1, true);
    in.queueMouseButton(1, false);
    // Events keep their order: the release of W waits for frame 2, and so does all after it.
    in.beginFrame();
    // Frame 1 takes the press of W, frame 2 its release and the press of button 1, and frame 3 the
    // release of button 1.
    EXPECT_TRUE(in.getKeyDown(KeyCode::W));
    EXPECT_FALSE(in.getMouseButton(1));
    in.beginFrame();
    EXPECT_TRUE(in.getKeyUp(KeyCode::W));
    EXPECT_FALSE(in.getKey(KeyCode::W));
    EXPECT_TRUE(in.getMouseButtonDown(1));
    in.beginFrame();
    EXPECT_TRUE(in.getMouseButtonUp(1));
}

TEST(InputTest, FirstTouchDrivesPointerAndButtonZero) {
    Input in;
    in.queueTouch(3, TouchPhase::Began, {100, 200});
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    // getTouch takes a position in the list, not a finger id: finger 3 is at index 0.
    EXPECT_EQ(in.getTouch(0).fingerId, 3);
    EXPECT_TRUE(in.getMouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), Vec2(100, 200));
    in.queueTouch(4, TouchPhase::Began, {500, 500});  // second finger: not the pointer
    in.beginFrame();
    // A finger with no event in a frame turns Stationary and stays in the list.
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.mousePosition(), Vec2(100, 200));
    in.queueTouch(3, TouchPhase::Moved, {110, 220});
    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the previous position: (110, 220) - (100, 200).
    EXPECT_EQ(in.getTouch(0).deltaPosition, Vec2(10, 20));
    EXPECT_EQ(in.mousePosition(), Vec2(110, 220));
    in.queueTouch(3, TouchPhase::Ended, {110, 220});
    in.beginFrame();
    // An ended touch stays readable for the one frame in which it ends and is dropped at the next.
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.getMouseButtonUp(0));
    EXPECT_FALSE(in.getMouseButton(0));  // no longer held in the frame the touch ends
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 1);  // the ended touch is gone, the second stays
}

TEST(InputTest, TapQueuedInOneFrameBeginsThenEnds) {
    Input in;
    in.queueTouch(0, TouchPhase::Began, {5, 5});
    in.queueTouch(0, TouchPhase::Ended, {5, 5});
    // Both events are queued, yet only the first applies; merging them would lose the Began phase.
    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputTest, UnknownFingersAndBadIndicesAreHandled) {
    Input in;
    // A finger that never began is ignored, so a stray move or end creates no touch.
    in.queueTouch(9, TouchPhase::Moved, {1, 1});
    in.queueTouch(9, TouchPhase::Ended, {1, 1});
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    // A bad touch index throws, while an unknown mouse button just reads as not held.
    EXPECT_THROW(in.getTouch(0), std::out_of_range);
    EXPECT_FALSE(in.getMouseButton(7));
}

TEST(InputTest, MouseDrivesTouchAsFingerZero) {
    Input in;
    // From here on, the left button's press, movement and release become the phases of one touch.
    in.setMouseDrivesTouch(true);
    in.queueMousePosition({10, 20});
    in.queueMouseButton(0, true);
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).fingerId, Input::kMouseFingerId);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.getTouch(0).position, Vec2(10, 20));
    EXPECT_TRUE(in.getMouseButtonDown(0));
    in.queueMousePosition({15, 30});
    in.queueMouseButton(1, true);  // other buttons stay buttons
    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.getTouch(0).deltaPosition, Vec2(5, 10));
    EXPECT_EQ(in.mousePosition(), Vec2(15, 30));
    EXPECT_TRUE(in.getMouseButton(1));
    EXPECT_EQ(in.touchCount(), 1);
    // A click inside one frame: the press of the button went down once and comes up once.
    in.queueMouseButton(0, false);
    in.queueMouseButton(0, true);
    in.queueMouseButton(0, false);
    // The queued release, press and release are spread over three frames: Ended, Began, Ended.
    // After them no touch is left.
    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.getMouseButtonUp(0));
    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.getMouseButtonDown(0));
    in.beginFrame();
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.getMouseButton(0));
}

TEST(InputTest, SwitchingMouseDrivesTouchReleasesWhatTheButtonHeld) {
    Input in;
    in.queueMouseButton(0, true);
    in.beginFrame();
    in.setMouseDrivesTouch(true);  // plain button held: released, no touch appears
    in.beginFrame();
    EXPECT_FALSE(in.getMouseButton(0));
    // The button was already released by the switch, so this late release has no effect and the
    // press after it starts a new touch.
    in.queueMouseButton(0, false);
    in.queueMouseButton(0, true);
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    in.setMouseDrivesTouch(false);  // touch held: it ends, the next release finds nothing
    in.queueMouseButton(0, false);
    in.beginFrame();
    // The touch ends once, from the switch; the queued release must not produce a second end.
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.getMouseButton(0));
    in.queueMouseButton(0, true);
    in.beginFrame();
    // With the setting off, a press is a plain button again and makes no touch.
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_TRUE(in.getMouseButtonDown(0));
}

TEST(InputTest, NamedButtonsAxesAndKeyNames) {
    Input in;
    in.queueKey(KeyCode::LeftControl, true);
    // Sets a starting position in a frame of its own, so that the next movement is exactly (30,
    // -10).
    in.queueMousePosition({0, 0});
    in.beginFrame();
    in.queueMousePosition({30, -10});
    in.beginFrame();
    // The named button is pressed through a key: LeftControl stands for Fire1. An unknown name
    // reads as not pressed.
    EXPECT_TRUE(in.getButton("Fire1"));
    EXPECT_FALSE(in.getButton("Nope"));
    // Mouse axes give a tenth of the pixel movement: 30 becomes 3.0 and -10 becomes -1.0.
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), -1.0f);
    EXPECT_EQ(static_cast<int>(*keyCodeFromName("W")), 119);
    EXPECT_EQ(static_cast<int>(*keyCodeFromName("LeftControl")), 306);
    EXPECT_EQ(static_cast<int>(*keyCodeFromName("LeftAlt")), 308);
    // A name made of digits is taken as the key's number itself.
    EXPECT_EQ(static_cast<int>(*keyCodeFromName("116")), 116);
    EXPECT_EQ(keyCodeName(KeyCode::Z), "Z");
    // An unknown name gives an empty result, so callers must test it before dereferencing.
    EXPECT_FALSE(keyCodeFromName("NotAKey"));
}

}  // namespace
}  // namespace hw
