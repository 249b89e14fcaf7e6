#pragma once
// Input state for one frame, fed by queued events.
//
// Devices, scripts and tests queue events at any time (main thread); in frame step 2 the
// queue becomes this frame's state: "down" and "up" edges and touch phases last exactly one
// frame. An edge is never lost: a press and a release of the same button (or a touch that
// begins and ends) queued for one frame are spread over two frames.
//
// The first touch also drives mouse button 0 and the pointer position, as phones do.
// With mouseDrivesTouch on, mouse button 0 is finger 0 instead (a desktop standing in for a
// phone): its press begins a touch at the pointer, moves while it is held move the touch, and
// its release ends it; the touch then drives button 0 like any first touch, so the button
// goes down once, not twice.

#include "platform/engine/key_code.h"
#include "platform/engine/math.h"

#include <array>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

std::string_view toString(TouchPhase phase);

struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    Vec2 deltaPosition{0};
    Vec2 rawPosition{0};
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

class Input {
public:
    // --- queueing (devices, scripts, tests) ---
    void queueMousePosition(Vec2 position);
    void queueMouseButton(int button, bool down);
    void queueScroll(Vec2 delta);
    // phase Began starts a finger, Moved moves it, Ended/Canceled lifts it. A Moved or Ended
    // for a finger that is not down is ignored.
    void queueTouch(int fingerId, TouchPhase phase, Vec2 position);
    void queueKey(KeyCode code, bool down);
    // Text typed this frame (UTF-8); named keys travel as key events.
    void queueText(std::string_view text);

    // Mouse button 0 as finger kMouseFingerId (see the top). Switching while the button is
    // down first releases what it held: the touch, or the plain button.
    static constexpr int kMouseFingerId = 0;
    void setMouseDrivesTouch(bool on);
    bool mouseDrivesTouch() const { return mouseDrivesTouch_; }

    // --- frame step 2 ---
    void beginFrame();
    // Drops this frame's typed text, for a tool that took those keys for itself (a viewer
    // flying the camera with WASD), so that nothing types them into a field or a page.
    void clearInputString() { inputString_.clear(); }

    // --- this frame's state ---
    Vec2 mousePosition() const { return mousePosition_; }
    Vec2 mouseDelta() const { return mouseDelta_; }
    Vec2 mouseScrollDelta() const { return scroll_; }
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    bool mousePresent() const { return mousePresent_; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& getTouch(int index) const;  // throws std::out_of_range
    const std::vector<Touch>& touches() const { return touches_; }
    bool touchSupported() const { return true; }

    bool getKey(KeyCode code) const;
    bool getKeyDown(KeyCode code) const;
    bool getKeyUp(KeyCode code) const;
    bool anyKey() const { return !keysHeld_.empty(); }
    bool anyKeyDown() const { return !keysDown_.empty(); }
    const std::string& inputString() const { return inputString_; }
    // Key events of this frame in order (down edges), for text editing.
    const std::vector<KeyCode>& keysPressedThisFrame() const { return keysDownOrdered_; }

    // Named virtual buttons: "Fire1" (mouse 0 or Left Control), "Fire2" (mouse 1 or Left
    // Alt), "Fire3" (mouse 2 or Left Command), "Jump" (Space), "Submit" (Return),
    // "Cancel" (Escape). Unknown names read false.
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    // Axes: "Mouse X" / "Mouse Y" (pointer delta in pixels x 0.1), "Mouse ScrollWheel",
    // "Horizontal" / "Vertical" (A/D, W/S and the arrows: -1, 0 or 1). Unknown names read 0.
    float getAxis(std::string_view name) const;

private:
    struct Queued {
        enum Kind { MousePos, MouseButton, Scroll, TouchEv, Key, Text } kind;
        Vec2 v{0};
        int a = 0;
        bool down = false;
        TouchPhase phase = TouchPhase::Began;
        std::string text;
    };
    struct ButtonState {
        bool held = false, down = false, up = false;
    };

    void applyMouseButton(int button, bool down);

    std::deque<Queued> queue_;
    Vec2 mousePosition_{0}, lastMousePosition_{0}, mouseDelta_{0}, scroll_{0};
    bool mousePresent_ = false;
    std::array<ButtonState, 3> mouse_{};
    std::vector<Touch> touches_;
    std::map<int, int> keysHeld_;  // code -> 1
    std::map<int, int> keysDown_, keysUp_;
    std::vector<KeyCode> keysDownOrdered_;
    std::string inputString_;
    int primaryFinger_ = -1;
    // Queue-side state of the mouse, for mouseDrivesTouch.
    bool mouseDrivesTouch_ = false;
    bool queuedButtonZero_ = false;
    Vec2 queuedPointer_{0};
};

}  // namespace hw
