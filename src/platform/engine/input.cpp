/*
 * Turns input events queued at arbitrary moments into one consistent state per frame. The queue
 * functions append to a single ordered queue, and beginFrame() drains it into held states, edges,
 * touches and pointer data that the getters then read unchanged until the next call. Held buttons
 * and keys carry over between frames, while edges, scroll and text are rebuilt from nothing. Mouse
 * and touch feed each other: a first finger presses button 0, and with mouseDrivesTouch on, button
 * 0 is queued as a finger instead.
 */
#include "platform/engine/input.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

namespace hw {

std::string_view toString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    // Reached when the value matches none of the enumerators, so that every path returns a string.
    return "Began";
}

// The pointer is also remembered on the queue side, because mousePosition_ lags until beginFrame()
// and a press queued right after this move must start its touch at the new place.
void Input::queueMousePosition(Vec2 position) {
    queuedPointer_ = position;
    queue_.push_back({Queued::MousePos, position});
    if (mouseDrivesTouch_ && queuedButtonZero_) {
        queueTouch(kMouseFingerId, TouchPhase::Moved, position);
    }
}
void Input::queueMouseButton(int button, bool down) {
    // applyMouseButton() indexes the three-element mouse_ array without a check, so other button
    // numbers have to be dropped here.
    if (button < 0 || button > 2) return;
    if (button == 0) {
        // Tracked in both modes, so setMouseDrivesTouch() knows whether the button is down when it
        // switches. In touch mode the old value also filters repeats: a second press without a
        // release queues no second Began.
        const bool wasDown = std::exchange(queuedButtonZero_, down);
        if (mouseDrivesTouch_) {
            if (down != wasDown) {
                queueTouch(kMouseFingerId, down ? TouchPhase::Began : TouchPhase::Ended,
                           queuedPointer_);
            }
            return;
        }
    }
    Queued q{Queued::MouseButton};
    q.a = button;
    q.down = down;
    queue_.push_back(q);
}
void Input::queueScroll(Vec2 delta) {
    queue_.push_back({Queued::Scroll, delta});
}
void Input::queueTouch(int fingerId, TouchPhase phase, Vec2 position) {
    Queued q{Queued::TouchEv, position};
    q.a = fingerId;
    q.phase = phase;
    queue_.push_back(q);
}
void Input::queueKey(KeyCode code, bool down) {
    Queued q{Queued::Key};
    q.a = static_cast<int>(code);
    q.down = down;
    queue_.push_back(q);
}
void Input::queueText(std::string_view text) {
    Queued q{Queued::Text};
    // Copied because the queue may hold the text for several frames, longer than the caller's
    // buffer need live.
    q.text = std::string(text);
    queue_.push_back(q);
}

void Input::setMouseDrivesTouch(bool on) {
    if (on == mouseDrivesTouch_) return;
    // The button stays down, but what it held is let go; its release will find nothing.
    if (queuedButtonZero_) {
        // Must run before the mode flag changes, so the release takes the same route as the press
        // did: an Ended touch or a plain button event. That call also clears queuedButtonZero_,
        // hence the restore after it.
        queueMouseButton(0, false);
        queuedButtonZero_ = true;
    }
    mouseDrivesTouch_ = on;
}

// Records an edge only when the held state really changes, so a repeated press or release leaves
// the button as it is.
void Input::applyMouseButton(int button, bool down) {
    auto& b = mouse_[button];
    if (down && !b.held) {
        b.held = true;
        b.down = true;
    } else if (!down && b.held) {
        b.held = false;
        b.up = true;
    }
}

// Call once per frame: a second call would wipe the edges before anyone read them. Key down, up,
// down queued together take three frames, one edge in each.
void Input::beginFrame() {
    for (auto& b : mouse_) b.down = b.up = false;
    keysDown_.clear();
    keysUp_.clear();
    keysDownOrdered_.clear();
    inputString_.clear();
    scroll_ = Vec2(0);

    // Touches that ended last frame are gone; the others are stationary until moved.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Runs after the removal above, which reads last frame's phases; resetting them first would
    // turn an ended touch into a stationary one that stays.
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }

    // Apply queued events until one would need a second edge of something already changed
    // this frame; that event and all after it wait for the next frame.
    std::set<int> mouseChanged, keysChanged, fingersChanged;
    while (!queue_.empty()) {
        Queued& q = queue_.front();
        bool defer = false;
        switch (q.kind) {
            case Queued::MousePos:
                mousePosition_ = q.v;
                mousePresent_ = true;
                break;
            case Queued::Scroll:
                scroll_ += q.v;
                break;
            case Queued::Text:
                inputString_ += q.text;
                break;
            case Queued::MouseButton:
                if (mouseChanged.count(q.a)) {
                    defer = true;
                    break;
                }
                // Compares with the held state before applyMouseButton() changes it. A redundant
                // event is not counted, so it does not hold back a real edge later in the queue.
                if (mouse_[q.a].held != q.down) mouseChanged.insert(q.a);
                applyMouseButton(q.a, q.down);
                break;
            case Queued::Key: {
                if (keysChanged.count(q.a)) {
                    defer = true;
                    break;
                }
                const bool held = keysHeld_.count(q.a) > 0;
                if (q.down && !held) {
                    keysHeld_[q.a] = 1;
                    keysDown_[q.a] = 1;
                    // The maps are sorted by key code, so the order of the presses survives only
                    // in this list.
                    keysDownOrdered_.push_back(static_cast<KeyCode>(q.a));
                    keysChanged.insert(q.a);
                } else if (!q.down && held) {
                    keysHeld_.erase(q.a);
                    keysUp_[q.a] = 1;
                    keysChanged.insert(q.a);
                }
                break;
            }
            case Queued::TouchEv: {
                auto it = std::find_if(touches_.begin(), touches_.end(),
                                       [&](const Touch& t) { return t.fingerId == q.a; });
                if (q.phase == TouchPhase::Began) {
                    if (it != touches_.end()) {
                        if (fingersChanged.count(q.a)) {
                            defer = true;
                            break;
                        }
                        // A finger that begins again without having ended: treat as moved.
                        it->deltaPosition += q.v - it->position;
                        it->position = q.v;
                        it->phase = TouchPhase::Moved;
                        break;
                    }
                    Touch t;
                    t.fingerId = q.a;
                    // rawPosition keeps the landing point, while later moves change only position.
                    t.position = t.rawPosition = q.v;
                    t.phase = TouchPhase::Began;
                    touches_.push_back(t);
                    fingersChanged.insert(q.a);
                    // The role of primary finger is given out only when a touch begins. If fingers
                    // 1 and 2 are down and 1 lifts, 2 does not take over; the next finger to land
                    // does.
                    if (primaryFinger_ < 0 && !mouse_[0].held) {
                        primaryFinger_ = q.a;
                        mousePosition_ = q.v;
                        mouseChanged.insert(0);
                        applyMouseButton(0, true);
                    }
                } else if (it == touches_.end()) {
                    // Moved or ended for a finger that is not down: ignored.
                } else if (q.phase == TouchPhase::Moved || q.phase == TouchPhase::Stationary) {
                    it->deltaPosition += q.v - it->position;
                    it->position = q.v;
                    // A touch that lands and moves in one frame still reports Began. Landing at
                    // (10,10) and moving to (14,10) gives Began at (14,10) with a delta of (4,0).
                    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                    if (q.a == primaryFinger_) mousePosition_ = q.v;
                } else {
                    // Lifting the primary finger is also a release of button 0, so either edge
                    // already used this frame makes it wait. A tap queued whole shows Began in
                    // this frame and Ended in the next.
                    if (fingersChanged.count(q.a) ||
                        (q.a == primaryFinger_ && mouseChanged.count(0))) {
                        defer = true;
                        break;
                    }
                    it->deltaPosition += q.v - it->position;
                    it->position = q.v;
                    it->phase = q.phase;
                    fingersChanged.insert(q.a);
                    if (q.a == primaryFinger_) {
                        mousePosition_ = q.v;
                        applyMouseButton(0, false);
                        mouseChanged.insert(0);
                        primaryFinger_ = -1;
                    }
                }
                break;
            }
        }
        // The deferred event stays at the front, so even unrelated events behind it wait and the
        // queued order holds.
        if (defer) break;
        queue_.pop_front();
    }
    // Taken after the loop, so several moves in one frame add up to one net delta.
    mouseDelta_ = mousePosition_ - lastMousePosition_;
    lastMousePosition_ = mousePosition_;
}

bool Input::getMouseButton(int b) const {
    return b >= 0 && b < 3 && mouse_[b].held;
}
bool Input::getMouseButtonDown(int b) const {
    return b >= 0 && b < 3 && mouse_[b].down;
}
bool Input::getMouseButtonUp(int b) const {
    return b >= 0 && b < 3 && mouse_[b].up;
}

// The reference points into touches_, which beginFrame() changes, so copy the touch to keep it
// across frames.
const Touch& Input::getTouch(int index) const {
    if (index < 0 || index >= touchCount()) {
        throw std::out_of_range("touch index " + std::to_string(index) + " out of range (" +
                                std::to_string(touchCount()) + " touches)");
    }
    return touches_[index];
}

bool Input::getKey(KeyCode c) const {
    return keysHeld_.count(static_cast<int>(c)) > 0;
}
bool Input::getKeyDown(KeyCode c) const {
    return keysDown_.count(static_cast<int>(c)) > 0;
}
bool Input::getKeyUp(KeyCode c) const {
    return keysUp_.count(static_cast<int>(c)) > 0;
}

namespace {
// A mouse value of -1 means the button has a key only.
struct VirtualButton {
    std::string_view name;
    int mouse;
    KeyCode key;
};
constexpr VirtualButton kButtons[] = {
    {"Fire1", 0, KeyCode::LeftControl}, {"Fire2", 1, KeyCode::LeftAlt},
    {"Fire3", 2, KeyCode::LeftCommand}, {"Jump", -1, KeyCode::Space},
    {"Submit", -1, KeyCode::Return},    {"Cancel", -1, KeyCode::Escape},
};
const VirtualButton* findButton(std::string_view name) {
    for (const auto& b : kButtons) {
        if (b.name == name) return &b;
    }
    return nullptr;
}
}  // namespace

bool Input::getButton(std::string_view name) const {
    const auto* b = findButton(name);
    return b && ((b->mouse >= 0 && getMouseButton(b->mouse)) || getKey(b->key));
}
bool Input::getButtonDown(std::string_view name) const {
    const auto* b = findButton(name);
    return b && ((b->mouse >= 0 && getMouseButtonDown(b->mouse)) || getKeyDown(b->key));
}
// Each source counts by itself: releasing Left Control while mouse button 0 stays held makes
// "Fire1" read true both here and in getButton().
bool Input::getButtonUp(std::string_view name) const {
    const auto* b = findButton(name);
    return b && ((b->mouse >= 0 && getMouseButtonUp(b->mouse)) || getKeyUp(b->key));
}

float Input::getAxis(std::string_view name) const {
    if (name == "Mouse X") return mouseDelta_.x * 0.1f;
    if (name == "Mouse Y") return mouseDelta_.y * 0.1f;
    if (name == "Mouse ScrollWheel") return scroll_.y * 0.1f;
    // Two keys for the same side count once and opposite sides cancel: A with LeftArrow gives -1,
    // A with D gives 0.
    auto axis = [&](KeyCode neg, KeyCode neg2, KeyCode pos, KeyCode pos2) {
        float v = 0;
        if (getKey(neg) || getKey(neg2)) v -= 1;
        if (getKey(pos) || getKey(pos2)) v += 1;
        return v;
    };
    if (name == "Horizontal") {
        return axis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
    }
    if (name == "Vertical") {
        return axis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
    }
    return 0;
}

}  // namespace hw
