#pragma once
// GameManager: the one application manager of a run, reached through GameManager::Instance().
//
// It holds what the whole system shares: the AR camera's transform (`ARCamera`, "the
// camera"), the AR session and its plane raycaster, the window registry (`windows`, every
// live window in the order the windows started) and the current window (the one that last
// took focus), and it owns the single on-screen keyboard, which hangs below the current
// window's main web view. At start-up it checks whether the device supports AR and enables
// the session if so; its window-count watcher brings the placement preview back while no
// window is open once a first window had been placed.
//
// Keys: every key the on-screen keyboard reports goes to the window that is current at that
// moment: into its address field while that is being edited, else into its page. A key that
// arrives when the current window is gone is dropped.
//
// Ownership: the scene owns the manager's object; the manager owns the keyboard's object until
// a window's web view becomes its parent (closing the current window takes it back first).
// Windows are not owned here: registry entries are Refs that read null once a window is gone.
// Main thread only.

#include "core/browser_window.h"
#include "core/to_singleton.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hw {
class SceneObject;
class Transform;
}  // namespace hw
namespace hw::ar {
class ARRaycastManager;
class ARSession;
}  // namespace hw::ar
namespace hw::webview {
class OnScreenKeyboard;
}  // namespace hw::webview

namespace hw::core {

class GameManager : public ToSingleton<GameManager> {
public:
    GameManager();
    ~GameManager() override;

    // --- fields, in declaration order ---
    Ref<ar::ARRaycastManager> ARRaycaster;
    // Disabled in the scene; enabled by the start-up routine when the device supports AR.
    Ref<ar::ARSession> m_Session;
    Ref<Transform> ARCamera;
    // The root of every window the placement preview placed; nothing removes entries.
    std::vector<Ref<Transform>> planes;
    // Pointer id for the placement preview's over-UI test.
    std::int32_t pointerId = 0;
    // Shown when a fourth window is requested.
    Ref<SceneObject> maximumNotification;
    // Screen centre in pixels, fixed at creation (not recomputed on rotation).
    Vec2 centerOfScreen{0, 0};
    std::vector<Ref<BrowserWindow>> windows;
    Ref<BrowserWindow> currentWindow;
    Ref<webview::OnScreenKeyboard> keyboard;

    // --- lifecycle ---
    // Creation: vertical sync off, centerOfScreen, the on-screen keyboard.
    void awake() override;
    // Runs the AR availability check.
    void start() override;

    // Starts the window-count watcher (called once by the placement preview).
    void StartCheckWindowCount();
    // Every 0.75 s: no window open, none placed since the last look (it registers a frame
    // later) and a first window was placed -> the preview and the tap-to-place prompt again.
    Routine CheckWindowsCount();
    // Shows the maximum-windows notice; the scene decides how it is dismissed.
    void EnableMaxWindowsNotify();
    // Hangs the keyboard below the current window's main web view and makes it type there.
    void InitKeyboard();

    // Removes `window` from the registry (no-op when absent).
    void unregisterWindow(const BrowserWindow& window);

private:
    Routine CheckAvailability();
    // The keyboard's one listener: a key for the window that is current now.
    void forwardKey(const std::string& key);

    Connection keyConnection_;
};

}  // namespace hw::core
