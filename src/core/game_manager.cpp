#include "core/game_manager.h"

#include "core/placement_link.h"
#include "core/register_module.h"
#include "core/web_surface.h"
#include "platform/ar/ar_raycast_manager.h"
#include "platform/ar/ar_session.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/io/reflection.h"
#include "platform/ui/selection_keeper.h"
#include "platform/webview/on_screen_keyboard.h"
#include "platform/webview/web_view.h"

#include <algorithm>

namespace hw::core {

namespace {

// The on-screen keyboard. Pressing its keys must leave the focus with the field they type into.
Ref<webview::OnScreenKeyboard> makeKeyboard(Engine& engine) {
    webview::OnScreenKeyboard& keyboard = webview::OnScreenKeyboard::instantiate(engine);
    keyboard.webView().setSurfaceMaterial(webSurfaceMaterial(engine));
    keyboard.gameObject().addComponent<ui::SelectionKeeper>();
    return Ref<webview::OnScreenKeyboard>(&keyboard);
}

// How often the window-count watcher looks, seconds.
constexpr double kWatchInterval = 0.75;
// Keyboard size per unit of the current window's scope, metres; it hangs this far below the
// lower edge of the window's page. Tall enough that, at the distance a window is placed, a key
// is a fingertip's size on a phone's glass (at least 7 mm tall on a 65 mm wide screen; the
// width gives 5.5 mm and more).
constexpr float kKeyboardWidthPerScope = 0.36f;
constexpr float kKeyboardHeightPerScope = 0.25f;
constexpr float kPageHeightPerScope = 0.225f;
constexpr float kKeyboardGap = 0.01f;

}  // namespace

void registerGameManager(io::Registry& registry) {
    io::registerComponent<GameManager>(registry, "GameManager")
        .field("ARRaycaster", &GameManager::ARRaycaster)
        .field("m_Session", &GameManager::m_Session)
        .field("ARCamera", &GameManager::ARCamera)
        .field("planes", &GameManager::planes)
        .field("pointerId", &GameManager::pointerId)
        .field("maximumNotification", &GameManager::maximumNotification)
        .field("centerOfScreen", &GameManager::centerOfScreen)
        .field("windows", &GameManager::windows)
        .field("currentWindow", &GameManager::currentWindow)
        .field("keyboard", &GameManager::keyboard);
}

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::awake() {
    Engine& e = engine();
    e.screen().vSyncCount = 0;
    // Integer halves of the pixel size, fixed for the run (a rotation does not move it).
    centerOfScreen = Vec2(static_cast<float>(e.screen().width() / 2),
                          static_cast<float>(e.screen().height() / 2));
    // The system starts no tweens, so there is no tweening facility to initialise here.
    keyboard = makeKeyboard(e);
}

void GameManager::start() {
    startRoutine(CheckAvailability());
}

Routine GameManager::CheckAvailability() {
    ar::ARSession* session = m_Session.get();
    if (!session) co_return;
    const auto state = session->state();
    if (state == ar::ARSessionState::None || state == ar::ARSessionState::CheckingAvailability) {
        co_await session->checkAvailability();
    }
    if (!m_Session) co_return;
    if (m_Session->state() == ar::ARSessionState::Unsupported) {
        Debug::log("Device is not supported AR.");
    } else {
        Debug::log("Device is supported AR.");
        m_Session->setEnabled(true);
    }
}

void GameManager::StartCheckWindowCount() {
    startRoutine(CheckWindowsCount());
}

Routine GameManager::CheckWindowsCount() {
    Debug::log("Start check windows count");
    // A window registers at its start, the frame after the placement that made it, so a
    // placement since the last look means a window is on its way: not an empty room yet.
    std::size_t placedBefore = planes.size();
    for (;;) {
        std::erase_if(windows, [](const auto& w) { return !w; });
        const bool placedSince = planes.size() != placedBefore;
        placedBefore = planes.size();
        if (windows.empty() && !placedSince) {
            PlacementLink* placement = PlacementLink::installed(engine());
            if (placement && placement->isSpawned()) {
                Debug::log("Enable preview");
                placement->EnablePreview();
                placement->ShowTapToPlacePrompt();
            }
        }
        co_await Seconds{kWatchInterval};
    }
}

void GameManager::EnableMaxWindowsNotify() {
    if (maximumNotification) maximumNotification->setActive(true);
}

void GameManager::InitKeyboard() {
    BrowserWindow* window = currentWindow.get();
    if (!window || !window->keyboardPage()) return;
    // A window destroyed without closing takes the keyboard with it; make a new one then.
    if (!keyboard) keyboard = makeKeyboard(engine());
    webview::OnScreenKeyboard& kb = *keyboard;
    const float s = window->keyboardScope();

    if (!kb.gameObject().activeInHierarchy()) kb.gameObject().setActive(true);
    Transform& t = kb.transform();
    t.setParent(&window->keyboardPage()->transform());
    kb.resize(s * kKeyboardWidthPerScope, s * kKeyboardHeightPerScope);
    t.setLocalPosition(Vec3(0, s * -kPageHeightPerScope - kKeyboardGap, 0));
    t.setLocalRotation(math::identity());
    t.setLocalScale(Vec3(1));

    kb.removeAllListeners();
    keyConnection_ = kb.keyTyped.subscribe([this](const std::string& key) { forwardKey(key); });
}

void GameManager::forwardKey(const std::string& key) {
    // The window current at this key, which may have changed since the keyboard was attached.
    if (BrowserWindow* window = currentWindow.get()) window->typeKey(key);
}

void GameManager::unregisterWindow(const BrowserWindow& window) {
    std::erase_if(windows, [&](const auto& w) { return !w || w.get() == &window; });
}

}  // namespace hw::core
