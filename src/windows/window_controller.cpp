// WindowController: scene fields, start-up and web view set-up, focus, and the window-level
// commands close, settings, reset and add.

#include "windows/window_controller.h"

#include "core/game_manager.h"
#include "core/web_surface.h"
#include "placement/place_object_front_camera.h"
#include "platform/ar/ar_raycast_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/io/reflection.h"
#include "platform/render/material.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scene_operation.h"
#include "platform/ui/slider.h"
#include "platform/webview/hardware_keyboard_listener.h"
#include "platform/webview/on_screen_keyboard.h"
#include "platform/webview/web_view.h"
#include "profile/library.h"
#include "windows/bookmark_star.h"
#include "windows/corner.h"
#include "windows/dialog_panel.h"
#include "windows/download_notice.h"
#include "windows/load_progress.h"
#include "windows/picker_panel.h"
#include "windows/register_module.h"

namespace hw::windows {

using core::GameManager;

struct WindowControllerFields {
    static void add(io::Registry& registry) {
        using W = WindowController;
        io::registerComponent<W>(registry, "WindowController")
            .field("closeButton", &W::closeButton)
            .field("settingsButton", &W::settingsButton)
            .field("closeSettingsButton", &W::closeSettingsButton)
            .field("moveButton", &W::moveButton)
            .field("resizeButton", &W::resizeButton)
            .field("rotateButton", &W::rotateButton)
            .field("pinButton", &W::pinButton)
            .field("resetButton", &W::resetButton)
            .field("addButton", &W::addButton)
            .field("pinToRealButton", &W::pinToRealButton)
            .field("refreshButton", &W::refreshButton)
            .field("backUrlButton", &W::backUrlButton)
            .field("forwardUrlButton", &W::forwardUrlButton)
            .field("urlField", &W::urlField)
            .field("dialogPanel", &W::dialogPanel)
            .field("pickerPanel", &W::pickerPanel)
            .field("loadProgress", &W::loadProgress)
            .field("downloadNotice", &W::downloadNotice)
            .field("bookmarkStar", &W::bookmarkStar)
            .field("cornerButtons", &W::cornerButtons)
            .field("opacitySlider", &W::opacitySlider)
            .field("hueSlider", &W::hueSlider)
            .field("brigtnessSlider", &W::brigtnessSlider)
            .field("contrastSlider", &W::contrastSlider)
            .field("saturationSlider", &W::saturationSlider)
            .field("selected", &W::selected)
            .field("SettingsPanel", &W::SettingsPanel)
            .field("gizmo", &W::gizmo)
            .field("xRot", &W::xRot)
            .field("yRot", &W::yRot)
            .field("zRot", &W::zRot)
            .field("looker", &W::looker)
            .field("corners", &W::corners)
            .field("selectMaterial", &W::selectMaterial)
            .field("deselectMaterial", &W::deselectMaterial)
            .field("rotateSensivity", &W::rotateSensivity)
            .field("resolution", &W::resolution)
            .field("browserSpawnPos", &W::browserSpawnPos)
            .field("maskSelf", &W::maskSelf)
            .field("disabledOnInit", &W::disabledOnInit)
            .field("isFixed", &W::isFixed)
            .field("isPinned", &W::isPinned)
            .field("isResize", &W::isResize)
            .field("isPinnedToReal", &W::isPinnedToReal)
            .field("isRotate", &W::isRotate)
            .field("isEnabledCorners", &W::isEnabledCorners)
            .field("mainWebView", &W::mainWebView)
            .field("initialUrl", &W::initialUrl)
            .field("isInitialized", &W::isInitialized)
            .field("scope", &W::scope)
            .field("searchPrefix", &W::searchPrefix);
    }
};

namespace {

// Size of the main web view per unit of `scope`, metres.
constexpr float kPageWidthPerScope = 0.36f;
constexpr float kPageHeightPerScope = 0.225f;
// How far in front of the camera ResetWindow puts the window, metres.
constexpr float kResetDistance = 0.8f;
// A window with disabledOnInit is destroyed this long after its web view is up, seconds.
constexpr float kDisabledWindowLifetime = 0.5f;
// The most windows open at a time.
constexpr std::size_t kMaxWindows = 3;

// Controls missing from a template are left unwired.
void onClick(std::vector<Connection>& connections, const Ref<ui::Button>& button,
             std::function<void()> handler) {
    if (button) connections.push_back(button->onClick.subscribe(std::move(handler)));
}
void onValueChanged(std::vector<Connection>& connections, const Ref<ui::Slider>& slider,
                    std::function<void(float)> handler) {
    if (slider) connections.push_back(slider->onValueChanged.subscribe(std::move(handler)));
}

}  // namespace

void registerWindowController(io::Registry& registry) {
    WindowControllerFields::add(registry);
    // Operations scenes bind to controls beyond the wired ones (a clear button, bookmarks).
    ui::registerOperation<WindowController>(registry, "WindowController", "ClearSelectUrl",
                                            &WindowController::ClearSelectUrl);
    ui::registerOperation<WindowController>(registry, "WindowController", "SetUrl",
                                            &WindowController::SetUrl);
    io::registerComponent<Corner>(registry, "Corner")
        .field("oppositeCorner", &Corner::oppositeCorner);
}

WindowController::WindowController()
    : resolution(static_cast<std::int32_t>(webview::WebView::kDefaultResolution)) {}
WindowController::~WindowController() = default;

void WindowController::start() {
    wireControls();
    InitializeBrowser();
    // Registered only now, after it became current.
    if (GameManager* gm = GameManager::Instance()) gm->windows.emplace_back(this);
}

void WindowController::wireControls() {
    onClick(connections_, closeButton, [this] { CloseWindow(); });
    onClick(connections_, settingsButton, [this] { SettingsWindow(); });
    onClick(connections_, closeSettingsButton, [this] { ClosesSettingWindow(); });
    onClick(connections_, moveButton, [this] { MoveWindow(); });
    onClick(connections_, resizeButton, [this] { EnableResize(); });
    onClick(connections_, pinButton, [this] { PinWindow(); });
    onClick(connections_, pinToRealButton, [this] { PinToRealWindow(); });
    onClick(connections_, resetButton, [this] { ResetWindow(); });
    onClick(connections_, addButton, [this] { AddWindow(); });
    onClick(connections_, rotateButton, [this] { RotateWindow(); });
    onClick(connections_, backUrlButton, [this] { GoBack(); });
    onClick(connections_, forwardUrlButton, [this] { GoForward(); });
    // While a page loads the refresh button is its stop button.
    onClick(connections_, refreshButton, [this] {
        if (mainWebView && mainWebView->isLoading()) return StopLoading();
        ReloadWebView();
    });
    onValueChanged(connections_, opacitySlider, [this](float v) { Opacity(v); });
    onValueChanged(connections_, hueSlider, [this](float v) { Hue(v); });
    onValueChanged(connections_, brigtnessSlider, [this](float v) { Brightness(v); });
    onValueChanged(connections_, contrastSlider, [this](float v) { Contrast(v); });
    onValueChanged(connections_, saturationSlider, [this](float v) { Saturation(v); });
    // Only a submission loads; leaving the field any other way gives it the page's address.
    if (urlField) {
        connections_.push_back(urlField->onSubmit.subscribe([this](const std::string& text) {
            addressSubmitted_ = true;
            SetUrl(text);
        }));
        connections_.push_back(
            urlField->onEndEdit.subscribe([this](const std::string&) { addressEditEnded(); }));
    }
    for (ui::InputField* field : {dialogPanel ? dialogPanel->promptField.get() : nullptr,
                                  pickerPanel ? pickerPanel->valueField.get() : nullptr}) {
        if (!field) continue;
        connections_.push_back(
            field->onEndEdit.subscribe([this](const std::string&) { textEditEnded(); }));
    }
    // Each corner reacts on pointer down, bound to itself as the dragged corner.
    for (const Ref<ui::Button>& corner : cornerButtons) {
        if (!corner) continue;
        connections_.push_back(
            corner->onPointerDown.subscribe([this, corner] { ResizeWindow(corner); }));
    }
}

void WindowController::InitializeBrowser() {
    const float s = scope;
    webview::WebView& view =
        webview::WebView::instantiate(engine(), s * kPageWidthPerScope, s * kPageHeightPerScope,
                                      {.surfaceMaterial = core::webSurfaceMaterial(engine())});
    mainWebView = Ref<webview::WebView>(&view);
    connections_.push_back(view.initialized.subscribe([this] { MainWebView_Initialized(); }));

    Transform& viewTransform = view.transform();
    viewTransform.setParent(&transform(), false);
    viewTransform.setLocalPosition(browserSpawnPos);
    viewTransform.setLocalRotation(math::identity());
    view.setInitialResolution(static_cast<float>(resolution));
    view.setScrollingSensitivity(webview::WebView::kDefaultScrollingSensitivity);
    // The page faces the web view's +z; turned, it faces the viewer like the window's UI.
    viewTransform.rotate(Vec3(0, 1, 0), 180, Space::Self);
    connections_.push_back(view.pageClicked.subscribe(
        [this](const webview::ClickedEventArgs& args) { PageFocus(*mainWebView, args); }));
    if (dialogPanel) dialogPanel->attach(view);
    if (pickerPanel) pickerPanel->attach(view);
    if (loadProgress) loadProgress->attach(view);
    connections_.push_back(view.focusedFieldChanged.subscribe([this] { revealFocusedField(); }));
    if (downloadNotice) downloadNotice->attach(view);
    // A typed address that turned out to be a download leaves the page where it was: the
    // field shows that page's address again, not the download's.
    connections_.push_back(view.downloadChanged.subscribe([this](const web::PageDownload&) {
        if (urlField && mainWebView && !urlField->isFocused())
            urlField->setText(mainWebView->url());
    }));

    webview::HardwareKeyboardListener& listener =
        webview::HardwareKeyboardListener::instantiate(engine());
    _keyListener = Ref<webview::HardwareKeyboardListener>(&listener);
    connections_.push_back(
        listener.keyTyped.subscribe([this](const std::string& key) { hardwareKey(key); }));

    if (!disabledOnInit) {
        if (GameManager* gm = GameManager::Instance()) {
            gm->currentWindow = Ref<core::BrowserWindow>(this);
            gm->InitKeyboard();
        }
    }
}

void WindowController::hardwareKey(const std::string& key) {
    // Every window has a listener, but a key belongs to the current window only. While the
    // address field is being edited it reads the keyboard itself, so the page gets nothing.
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->currentWindow.get() != this || !mainWebView) return;
    if (keysForText()) return;
    mainWebView->handleKeyboardInput(key);
}

bool WindowController::editingText() const {
    return (urlField && urlField->isFocused()) || (dialogPanel && dialogPanel->isTyping()) ||
           (pickerPanel && pickerPanel->isTyping());
}

bool WindowController::keysForText() const {
    // The field reads the hardware keyboard in its own update, which may run before or after
    // the listener's: the Enter that ended its editing is the field's either way.
    return editingText() || textEndedFrame_ == engine().time().frameCount;
}

void WindowController::textEditEnded() {
    textEndedFrame_ = engine().time().frameCount;
    textEndedByPress_ = false;
}

void WindowController::typeKey(const std::string& key) {
    if (urlField && urlField->isFocused()) {
        urlField->typeKey(key);
    } else if (dialogPanel && dialogPanel->isTyping()) {
        dialogPanel->typeKey(key);
    } else if (pickerPanel && pickerPanel->isTyping()) {
        pickerPanel->typeKey(key);
    } else if (mainWebView) {
        mainWebView->handleKeyboardInput(key);
    }
}

void WindowController::MainWebView_Initialized() {
    mainWebView->setResolution(static_cast<float>(resolution));
    startRoutine(InitializationComplete());
    if (disabledOnInit) {
        if (GameManager* gm = GameManager::Instance()) gm->unregisterWindow(*this);
        engine().destroy(gameObject(), kDisabledWindowLifetime);
    }
}

Routine WindowController::InitializationComplete() {
    co_await EndOfFrame{};
    connections_.push_back(
        mainWebView->urlChanged.subscribe([this](const webview::UrlChangedEventArgs& args) {
            MainWebView_UrlChanged(*mainWebView, args);
        }));
    if (bookmarkStar) bookmarkStar->follow(*mainWebView);
    const std::string& startPage = profile::Library::of(engine()).startPageUrl();
    mainWebView->loadUrl(initialUrl == kSearchHome && !startPage.empty() ? startPage : initialUrl);
    co_await EndOfFrame{};
    isInitialized = true;
}

void WindowController::PageFocus(webview::WebView& sender, const webview::ClickedEventArgs& args) {
    takeFocus();
}

void WindowController::update() {
    showModes();
    showKeyboardContext();
    takeEditEndingTap();
    if (bookmarkStar) bookmarkStar->refresh();
    keepTitle();
    // A tap into another window's address field (or its dialog's prompt) brings the keyboard
    // there, as a tap into its page does, so the keys typed go where the user is looking.
    if (!editingText()) return;
    const GameManager* gm = GameManager::Instance();
    if (gm && gm->currentWindow.get() != this) takeFocus();
}

void WindowController::takeEditEndingTap() {
    // The event system ran earlier in this frame: the press that ended the address field's
    // editing is held now. On this window's page it only ends the edit, as a phone browser's
    // address bar that covers the page while it is edited: no link under it is followed.
    if (!std::exchange(textEndedByPress_, false)) return;
    if (textEndedFrame_ != engine().time().frameCount || !mainWebView) return;
    ui::EventSystem* system = ui::EventSystem::current();
    if (system && system->pressedObject() == &mainWebView->surface()) system->abandonPress();
}

void WindowController::takeFocus() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->currentWindow = Ref<core::BrowserWindow>(this);
    if (!disabledOnInit) gm->InitKeyboard();
}

void WindowController::CloseWindow() {
    if (GameManager* gm = GameManager::Instance()) {
        // The keyboard hangs under this window's web view when this window is current (or was
        // current when it last took the keyboard): take it out first, or it dies with the
        // window.
        if (webview::OnScreenKeyboard* keyboard = gm->keyboard.get()) {
            const bool hangsHere = keyboard->transform().isChildOf(transform());
            if (gm->currentWindow.get() == this || hangsHere) {
                keyboard->transform().setParent(nullptr);
                keyboard->gameObject().setActive(false);
            }
        }
        gm->unregisterWindow(*this);
    }
    engine().destroy(gameObject());
}

void WindowController::onDestroy() {
    // A window may also go without CloseWindow (scene unload, destroy from outside): it
    // leaves the registry all the same, and its keyboard listener goes with it.
    if (GameManager* gm = GameManager::boundInstance()) gm->unregisterWindow(*this);
    if (_keyListener) engine().destroy(_keyListener->gameObject());
}

void WindowController::SettingsWindow() {
    if (SettingsPanel) SettingsPanel->setActive(true);
}

void WindowController::ClosesSettingWindow() {
    if (SettingsPanel) SettingsPanel->setActive(false);
}

void WindowController::ResetWindow() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->ARCamera) return;
    const Transform& camera = *gm->ARCamera;
    endModes();
    transform().setLocalScale(Vec3(1));
    transform().setPosition(camera.position() + kResetDistance * camera.forward());
    transform().setRotation(camera.rotation());
}

void WindowController::AddWindow() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (gm->windows.size() < kMaxWindows) {
        if (auto* preview = placement::PlaceObjectFrontCamera::Instance()) preview->EnablePreview();
    } else {
        gm->EnableMaxWindowsNotify();
    }
}

}  // namespace hw::windows
