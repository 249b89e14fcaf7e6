#pragma once
// WindowController: one floating browser window, the component on the window's root object.
//
// A window is a world-space panel with a main web view showing the page, an address field,
// a dialog panel for the page's JavaScript dialogs (dialog_panel.h), a picker panel for the
// page's selects, date, time, colour and file fields (picker_panel.h),
// back / forward / refresh, close, settings (five appearance sliders), move, pin, pin-to-real,
// rotate, resize (four corner handles), reset and add buttons, and a small rotation gizmo.
// Windows are copies of the window template (assets/templates/window.json); a tap on the
// placement preview makes one, and a window may also be part of a scene from the start.
//
// Lifecycle (main thread, driven by the engine):
//   start        wires every control, creates the main web view and this window's own
//                hardware keyboard listener, becomes the current window, takes the on-screen
//                keyboard and joins the window registry (GameManager::windows)
//   initialised  the web view is up: resolution set; after two frame ends the window follows
//                URL changes, loads `initialUrl` and sets `isInitialized`
//   CloseWindow  frees the keyboard if it hangs here, leaves the registry, destroys the
//                window with its web view, UI and gizmo
// A window with `disabledOnInit` only brings its web view up, leaves the registry when it
// is initialised and is destroyed 0.5 s later.
//
// Ownership: the window's object owns everything below it, including the main web view and
// the keyboard while it hangs there; the hardware keyboard listener is an object of its own
// that the window destroys with itself. Other code refers to a window through
// Ref<WindowController>, which reads null once the window is gone.
//
// Sections of the implementation: window_controller.cpp (fields, lifecycle, window commands),
// window_navigation.cpp (address field and history), window_manipulation.cpp (move, pin,
// rotate, resize), window_appearance.cpp (sliders and handle highlight).

#include "core/browser_window.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/layers.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "windows/window_layout.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace hw::render {
class Material;
}  // namespace hw::render
namespace hw::physics {
struct RaycastHit;
}  // namespace hw::physics

namespace hw {
class SceneObject;
}  // namespace hw
namespace hw::ui {
class Button;
class Image;
class InputField;
class Slider;
}  // namespace hw::ui
namespace hw::webview {
class WebView;
class HardwareKeyboardListener;
struct ClickedEventArgs;
struct UrlChangedEventArgs;
}  // namespace hw::webview
namespace hw::ar {
struct ARRaycastHit;
}  // namespace hw::ar

namespace hw::windows {

class BookmarkStar;
class Corner;
class DialogPanel;
class DownloadNotice;
class LoadProgress;
class PickerPanel;

class WindowController : public core::BrowserWindow {
public:
    WindowController();
    ~WindowController() override;

    // --- scene fields, in declaration order ---
    Ref<ui::Button> closeButton;
    Ref<ui::Button> settingsButton;
    Ref<ui::Button> closeSettingsButton;
    Ref<ui::Button> moveButton;
    Ref<ui::Button> resizeButton;
    Ref<ui::Button> rotateButton;
    Ref<ui::Button> pinButton;
    Ref<ui::Button> resetButton;
    Ref<ui::Button> addButton;
    Ref<ui::Button> pinToRealButton;
    Ref<ui::Button> refreshButton;
    Ref<ui::Button> backUrlButton;
    Ref<ui::Button> forwardUrlButton;
    Ref<ui::InputField> urlField;
    // Shows the page's JavaScript dialogs and answers them.
    Ref<DialogPanel> dialogPanel;
    // Takes the choice for the page's selects, date, time, colour and file fields.
    Ref<PickerPanel> pickerPanel;
    // The bar under the address field while the page loads; turns refresh into stop.
    Ref<LoadProgress> loadProgress;
    // Says what became of the page's downloads.
    Ref<DownloadNotice> downloadNotice;
    // The star in the address field: bookmarks the page.
    Ref<BookmarkStar> bookmarkStar;
    // Each corner button also carries a Corner component naming the opposite corner.
    std::vector<Ref<ui::Button>> cornerButtons;
    Ref<ui::Slider> opacitySlider;
    Ref<ui::Slider> hueSlider;
    Ref<ui::Slider> brigtnessSlider;
    Ref<ui::Slider> contrastSlider;
    Ref<ui::Slider> saturationSlider;
    // The rotation handle currently highlighted, or null.
    Ref<SceneObject> selected;
    Ref<SceneObject> SettingsPanel;
    Ref<SceneObject> gizmo;
    Ref<SceneObject> xRot;
    Ref<SceneObject> yRot;
    Ref<SceneObject> zRot;
    Ref<SceneObject> looker;
    Ref<SceneObject> corners;
    Ref<render::Material> selectMaterial;
    Ref<render::Material> deselectMaterial;
    float rotateSensivity = 10;
    // Main web view resolution in pixels per metre (the web view's default unless a scene
    // sets it).
    std::int32_t resolution;
    // Local position of the main web view under the window root.
    Vec3 browserSpawnPos{0, 0, 0};
    // Layers the handle-picking ray may hit.
    LayerMask maskSelf;
    bool disabledOnInit = false;

private:
    // --- mode flags (private to the window) ---
    bool isFixed = false;
    bool isPinned = false;
    bool isResize = false;
    bool isPinnedToReal = false;
    bool isRotate = false;
    bool isEnabledCorners = false;

public:
    // Created at start-up; the on-screen keyboard hangs under it while this window is current.
    Ref<webview::WebView> mainWebView;

private:
    // Reused result list of the surface raycast.
    std::vector<ar::ARRaycastHit> s_Hits;
    // This window's own hardware keyboard listener, an object outside the window.
    Ref<webview::HardwareKeyboardListener> _keyListener;

public:
    // The default first page: a web search engine's home page.
    static constexpr const char* kSearchHome = "https://www.google.com";
    // First page loaded once the web view is up. Left at kSearchHome, the window opens the
    // start page instead where the program serves one (profile::Library::startPageUrl).
    std::string initialUrl = kSearchHome;
    // Set once the first page load was issued; navigation waits for it.
    bool isInitialized = false;
    // Size factor of the main web view (scope x 0.36 by scope x 0.225 m) and the keyboard.
    float scope = 2.94f;
    // Text that is not a well-formed absolute address is appended to this to search for it.
    std::string searchPrefix = "https://www.google.com/search?q=";

    // --- lifecycle and window commands ---
    void start() override;
    // Shows the modes on the toolbar; starting to edit the address field takes focus like a
    // click into the page does.
    void update() override;
    void onDestroy() override;
    // Creates and configures the main web view and the hardware keyboard listener; takes focus
    // unless `disabledOnInit`.
    void InitializeBrowser();
    // A click into the page: this window becomes current and takes the keyboard.
    void PageFocus(webview::WebView& sender, const webview::ClickedEventArgs& args);
    void CloseWindow();
    void SettingsWindow();
    void ClosesSettingWindow();
    // Ends every mode; scale one, 0.8 m in front of the camera, facing the camera's way.
    void ResetWindow();
    // Another window through the placement preview, or the maximum-windows notice at three.
    void AddWindow();

    // --- navigation ---
    // Loads a well-formed absolute address as typed (once initialised), else searches for it.
    void SetUrl(const std::string& url);
    void ReloadWebView();
    // Stops the page's load in progress (the refresh button while a page loads).
    void StopLoading();
    void GoBack();
    void GoForward();
    // Writes the new address into the field (none for the start page), refreshes the two
    // history buttons and lists the page in the history.
    void MainWebView_UrlChanged(webview::WebView& sender, const webview::UrlChangedEventArgs& args);
    // Empties the address field and keeps it focused for typing (bound to its clear button).
    void ClearSelectUrl();
    // A key from the on-screen keyboard while this window is current: into the address field,
    // the dialog's prompt or the picker's value while one is being edited, else into the page.
    void typeKey(const std::string& key) override;
    // The main web view, which the on-screen keyboard hangs below while this window is current.
    webview::WebView* keyboardPage() const override { return mainWebView.get(); }
    float keyboardScope() const override { return scope; }

    // --- manipulation ---
    void MoveWindow();
    Routine Move();
    void PinWindow();
    Routine Pin();
    void PinToRealWindow();
    Routine PinToReal();
    void RotateWindow();
    Routine Rotate();
    void EnableResize();
    void ResizeWindow(Ref<ui::Button> corner);
    Routine Resize(Corner& corner);

    // --- appearance and handle highlight ---
    void Opacity(float value);
    void Hue(float value);
    void Brightness(float value);
    void Contrast(float value);
    void Saturation(float value);
    // Writes `value` into the parameter `shaderParameter` of every material of the window
    // whose current value is at least `min`.
    void AdjustmentWindow(float value, float min, std::string_view shaderParameter);
    void SetUIOpacity(float value);
    void assignSelection(const physics::RaycastHit& hitIs);
    void reverseSelection();
    // The five sliders' values; setLook moves the sliders, as a user would.
    WindowLook look() const;
    void setLook(const WindowLook& look);

    // --- what the kept layout needs ---
    // Attached to the camera (the follow mode).
    bool following() const { return isPinnedToReal; }
    // Ends every mode where the window is now (what Reset does before moving it).
    void letGo() { endModes(); }

private:
    friend struct WindowControllerFields;

    // The main web view's initialised notification.
    void MainWebView_Initialized();
    Routine InitializationComplete();
    void wireControls();
    // A key from this window's hardware keyboard listener.
    void hardwareKey(const std::string& key);
    // Becomes the current window; takes the keyboard unless `disabledOnInit`.
    void takeFocus();
    // Highlights the rotation handle under the pointer, or removes the highlight.
    void pickHandle();
    // The pointer position the rotation reads: the pointer's, or while gazing the point of the
    // screen of the drag's start that the view centre has moved to.
    Vec3 rotationPointer() const;
    // Ends every running mode at once: the window is let go, its buttons are given back and
    // the corners hidden.
    void endModes();
    // Mode buttons look pressed while their mode is on.
    void showModes();
    // The address field, the dialog's prompt or the picker's value is being edited: they read
    // the keyboard.
    bool editingText() const;
    // The keys of this frame belong to a text field: one is being edited, or its editing
    // ended in this frame (the Enter that submitted it must not reach the page as well).
    bool keysForText() const;
    // The address field's or the prompt's editing ended in this frame.
    void textEditEnded();
    // A tap on this window's page that ended the address field's editing gives the page
    // nothing.
    void takeEditEndingTap();
    // The address field's editing ended: without a submission it shows the page's address.
    void addressEditEnded();
    // What the address field shows for `url`: nothing for the start page (its placeholder
    // invites a search), else the address.
    std::string shownAddress(const std::string& url) const;
    // Keeps the page's title in the history and bookmarks once the page reports it.
    void keepTitle();

    // --- appearance state (window_appearance.cpp) ---
    // This window's copy of a raw image material, made on the first slider change.
    render::Material& ownImageMaterial(render::Material& assigned);
    // (material as the template assigned it, this window's copy of it).
    std::vector<std::pair<Ref<render::Material>, std::unique_ptr<render::Material>>>
        imageMaterials_;
    // UI elements (instance ids) that follow the opacity slider: those seen visible at a
    // slider change, so that an element the slider faded to 0 comes back with it.
    std::unordered_set<std::uint64_t> fadingGraphics_;

    // The handlers this window gave its controls, web view and key listener.
    std::vector<Connection> connections_;

    // --- address field state (window_navigation.cpp) ---
    // The editing that is ending was submitted (Enter): the typed text is being loaded.
    bool addressSubmitted_ = false;
    // The frame in which editing of the address field or the prompt last ended (0: never).
    std::uint64_t textEndedFrame_ = 0;
    // That end came with a press of the pointer in the same frame (a tap elsewhere).
    bool textEndedByPress_ = false;
    // The page title last kept in the history.
    std::string keptTitle_;

    // --- the on-screen keyboard (window_keyboard.cpp) ---
    // While this window is current: the keyboard's layout and readout follow the field being
    // edited (the address field, the dialog's prompt, the picker's value or the page's field).
    void showKeyboardContext();
    // The page's focused field moved or changed: scrolled clear of the keyboard when it would
    // end under it (or past the page's lower edge, where the keyboard hangs).
    void revealFocusedField();
    // The page field's place when it was last looked at (a field that stays put is left as the
    // user scrolled it).
    std::optional<std::pair<Vec2, Vec2>> revealedField_;

    // --- mode looks (window_manipulation.cpp) ---
    // (a mode button's image, its colour as the template gave it).
    std::vector<std::pair<Ref<ui::Image>, Color>> modeLooks_;

    // --- rotation routine state (window_manipulation.cpp) ---
    // Normalised pointer position where the current drag began.
    Vec3 startPos{0};
    // A drag of a handle is in progress.
    bool startRotating = false;
    // Where the pointer's ray last met a handle (world space).
    Vec3 handleGrabPoint_{0};
};

}  // namespace hw::windows
