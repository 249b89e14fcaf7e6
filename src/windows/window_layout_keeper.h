#pragma once
// WindowLayoutKeeper: brings the windows of the last run back where they were in the room,
// and keeps the layout for the next run (on the application manager's object).
//
// Start-up: the kept layout (LayoutStore) is read. Following windows open at once, attached
// to the camera as they were. The anchored ones are looked for: the AR session is given their
// world map and `findingPrompt` ("Look around to find your windows", with its start-fresh
// button; for a headset user the look-down panel's, BelowView) shows, hiding the objects of
// `hiddenWhileFinding` (the onboarding's first prompt);
// once the session has found the room, each window opens at its anchor, with its scale,
// look and address. A session that does not find the room within `findTimeout` seconds of
// tracking (another room, or not enough seen of it) stops looking: the windows open side by
// side in front of the user instead, nothing lost. The start-fresh button drops the kept
// windows and lets the user place new ones. Opening any window ends the onboarding, as a
// first placement does.
//
// Saving: every `saveInterval` seconds and when the application quits, the layout of the
// open windows and of those not found yet is handed to the store, in the order they had
// (windows placed in this run after the kept ones, in the order they opened);
// a window moved since it was anchored gets a new anchor at its pose while tracking is
// normal (never while it is limited, when the device's idea of the pose is off).
//
// BringWindowsHere (the scene's "Bring windows here" buttons, on the screen and on the
// look-down panel, shown while a window is open):
// every window, its modes ended, side by side in that order at the placement
// distance in front of the camera, facing the camera's way.
//
// Main thread only. Without a store nothing is kept; without AR (no tracker, or a device that
// does not support it) anchored windows open in front of the user at once.

#include "platform/ar/ar_types.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "windows/window_layout.h"

#include <utility>
#include <vector>

namespace hw {
class SceneObject;
class Transform;
}  // namespace hw
namespace hw::ui {
class Button;
}
namespace hw::ar {
class ARTracker;
}
namespace hw::core {
class GameManager;
}

namespace hw::windows {

class LayoutStore;
class WindowController;

class WindowLayoutKeeper : public Behaviour {
public:
    // --- scene fields ---
    Ref<SceneObject> windowTemplate;
    // Shown while the kept windows are looked for (the screen's prompt, the look-down
    // panel's start-fresh button).
    std::vector<Ref<SceneObject>> findingPrompts;
    Ref<ui::Button> startFreshButton;
    Ref<ui::Button> bringHereButton;
    // Shown while a window is open and none is looked for.
    std::vector<Ref<SceneObject>> bringHereControls;
    std::vector<Ref<SceneObject>> hiddenWhileFinding;
    float saveInterval = 3;  // seconds
    float findTimeout = 20;  // seconds of tracking
    // Gap between windows brought here, metres.
    float bringHereGap = 0.04f;

    // --- state, for checks ---
    // The saved windows are being looked for.
    bool finding = false;
    // Kept windows opened this run, at their anchors or in front of the user.
    int restoredWindows = 0;

    void start() override;
    void update() override;
    void onApplicationQuit() override;

    void StartFresh();
    void BringWindowsHere();
    // Hands the layout as it is now to the store (nothing without one).
    void SaveLayout();
    // The layout as it would be saved now (anchors renewed for moved windows).
    WindowLayout captureLayout();

private:
    // Windows keep the order they had in the layout; ones placed this run come after.
    struct Sought {
        WindowRecord record;
        int order = 0;
    };
    struct Opened {
        Ref<WindowController> window;
        ar::TrackableId anchor;  // zero: none yet
        WindowLook look;
        bool lookApplied = false;
        bool follow = false;
        int order = 0;
    };

    void lookFor(const WindowLayout& layout);
    void openFound();
    void openInFront(std::vector<Sought> windows);
    WindowController* open(const Sought& sought, const Vec3& position, const Quat& rotation);
    // Takes in the windows placed since, drops the closed ones (and their anchors), in order.
    void syncOpened();
    // Side by side in front of `camera`, in the given order, from the user's left.
    void arrange(const std::vector<WindowController*>& windows, const Transform& camera);
    void finishFinding();
    void showFindingPrompts(bool shown);
    void endOnboarding();
    WindowRecord recordOf(Opened& opened);
    void settleOpened();

    Ref<core::GameManager> manager_;
    ar::ARTracker* tracker_ = nullptr;
    LayoutStore* store_ = nullptr;
    std::string room_;
    std::vector<Sought> sought_;  // anchored windows not found yet
    std::vector<Opened> opened_;
    int nextOrder_ = 0;
    float searched_ = 0;  // seconds of tracking while finding
    float sinceSave_ = 0;
    std::vector<Connection> connections_;
};

}  // namespace hw::windows
