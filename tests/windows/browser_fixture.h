#pragma once
// A browser scene built in code for window and application-manager tests: an engine with the
// sim web backend and a small site, an event system, the AR camera at the origin looking along
// +z, and the application manager holding it. Windows are built in code with the controls the
// lifecycle and navigation use (close, settings, reset, add, back, forward, refresh, address
// field, settings panel); the other controls stay unset, as a template may leave them.
//
// Site: https://www.google.com/ (home; a link across its top tenth to https://news.example/),
// https://www.google.com/search... (results), https://news.example/ (a link across its top
// tenth to https://news.example/more), https://news.example/more, and the redirect
// https://old.example/ -> https://news.example/. https://ask.example/ has links that ask
// first, across its first, third and fifth tenth: a prompt that searches for the answer, a
// confirm on the way to news and an alert on the way to more; https://stay.example/ asks
// before it is left once it was used. https://form.example/ has a search box with the focus
// from the start, whose Enter loads https://form.example/submitted?q=... Pages initialise and
// load in one frame.

#include "core/game_manager.h"
#include "gaze/register_module.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/ui/button.h"
#include "platform/ui/button_click.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/touch_input_module.h"
#include "platform/web/sim/sim_backend.h"
#include "platform/web/sim_keys.h"
#include "platform/web/web_platform.h"
#include "platform/webview/hardware_keyboard_listener.h"
#include "platform/webview/on_screen_keyboard.h"
#include "platform/webview/web_view.h"
#include "windows/register_module.h"
#include "windows/window_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hw::windows::test {

inline constexpr const char* kHome = "https://www.google.com/";
inline constexpr const char* kNews = "https://news.example/";
inline constexpr const char* kMore = "https://news.example/more";
inline constexpr const char* kAsk = "https://ask.example/";
inline constexpr const char* kStay = "https://stay.example/";
inline constexpr const char* kForm = "https://form.example/";
// A page twice the visible height whose field is cut by the lower edge of the view.
inline constexpr const char* kLowField = "https://low.example/";

inline web::sim::SiteMap testSite() {
    web::sim::SiteMap site;
    site.initFrames = 1;
    site.loadFrames = 1;
    const auto page = [](std::string url, std::string link, bool prefix = false) {
        web::sim::SimPageContent p;
        p.url = std::move(url);
        p.prefix = prefix;
        if (!link.empty()) p.links.push_back({{0, 0, 1, 0.1f}, std::move(link)});
        return p;
    };
    site.addPage(page(kHome, kNews));
    site.addPage(page("https://www.google.com/search", "", true));
    site.addPage(page(kNews, kMore));
    site.addPage(page(kMore, ""));
    site.addRedirect("https://old.example/", kNews);
    web::sim::SimPageContent ask = page(kAsk, "");
    const auto asking = [](float top, std::string target, web::PageDialog dialog) {
        return web::sim::SimLink{{0, top, 1, 0.1f}, std::move(target), std::move(dialog)};
    };
    ask.links = {asking(0, "https://www.google.com/search?q=",
                        {web::DialogKind::Prompt, "Search for?", "cats"}),
                 asking(0.2f, kNews, {web::DialogKind::Confirm, "Read the news?", ""}),
                 asking(0.4f, kMore, {web::DialogKind::Alert, "More news ahead", ""})};
    site.addPage(std::move(ask));
    web::sim::SimPageContent stay = page(kStay, kNews);
    stay.leaveWarning = true;
    site.addPage(std::move(stay));
    web::sim::SimPageContent low = page(kLowField, "");
    low.height = 2;
    low.fields.push_back({"note", {0, 0.95f, 1, 0.1f}, "", false});
    site.addPage(std::move(low));
    web::sim::SimPageContent form = page(kForm, "");
    form.fields.push_back({"q", {0, 0.3f, 1, 0.2f}, "https://form.example/submitted?q=", true});
    site.addPage(std::move(form));
    site.addPage(page("https://form.example/submitted", "", true));
    return site;
}

struct WindowOptions {
    bool disabledOnInit = false;
    std::string name = "Window";
};

class BrowserTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    // Enough frames for a navigation to commit and the window to follow it.
    static constexpr int kSettleFrames = 10;

    BrowserTest() {
        engine.log().setConsole(false);
        engine.screen().setSize(1080, 2341);
        web::installWebPlatform(engine, std::make_unique<web::sim::SimBackend>(testSite()));
        engine.createObject("EventSystem").addComponent<ui::EventSystem>();

        SceneObject& cam = engine.createObject("AR Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        camera = &cam.transform();

        SceneObject& manager = engine.createObject("GameManager");
        gm = &manager.addComponent<core::GameManager>();
        gm->ARCamera = Ref<Transform>(camera);
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.step(kDt);
    }
    void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }

    // A window at the scene root; it starts at the next frame.
    WindowController& makeWindow(const WindowOptions& options = {}) {
        SceneObject& root = engine.createObject(options.name);
        auto& w = root.addComponent<WindowController>();
        w.disabledOnInit = options.disabledOnInit;
        w.closeButton = button(root, "Close");
        w.settingsButton = button(root, "Settings");
        w.closeSettingsButton = button(root, "CloseSettings");
        w.resetButton = button(root, "Reset");
        w.addButton = button(root, "Add");
        w.backUrlButton = button(root, "Back");
        w.forwardUrlButton = button(root, "Forward");
        w.refreshButton = button(root, "Refresh");
        SceneObject& field = engine.createObject("Address", &root.transform());
        w.urlField = Ref<ui::InputField>(&field.addComponent<ui::InputField>());
        SceneObject& panel = engine.createObject("Settings Panel", &root.transform());
        panel.setActive(false);
        w.SettingsPanel = Ref<SceneObject>(&panel);
        return w;
    }
    // A window that has started and whose first page is up (isInitialized set), with the
    // history buttons refreshed (a URL change takes a few dispatcher turns to reach them).
    WindowController& openWindow(const WindowOptions& options = {}) {
        WindowController& w = makeWindow(options);
        frames(kSettleFrames);
        EXPECT_TRUE(w.isInitialized);
        return w;
    }

    static void click(const Ref<ui::Button>& b) { b->buttonClick->press(); }
    // A click into the top tenth of a window's page (where the test pages keep their link).
    void clickLink(WindowController& w) { w.mainWebView->clickAt({0.5f, 0.05f}); }

    static web::sim::SimPage& page(const WindowController& w) {
        return *dynamic_cast<web::sim::SimPage*>(w.mainWebView->page());
    }
    static std::vector<std::string> keysOf(const WindowController& w) {
        const web::sim::SimDocument* doc = page(w).document();
        if (!doc) return {};
        return {doc->keys.begin(), doc->keys.end()};
    }
    webview::OnScreenKeyboard& keyboard() const { return *gm->keyboard; }
    // Presses `key` on the on-screen keyboard's page: the page handles the click, then its key
    // reaches the keyboard's listeners on the main thread.
    void pressKeyboardKey(const std::string& key) {
        keyboard().webView().clickAt(web::testing::simKeyCentre(key));
        frames(2);
    }

    io::EngineWith<windows::registerModule, gaze::registerModule> engine;
    Transform* camera = nullptr;
    core::GameManager* gm = nullptr;

private:
    Ref<ui::Button> button(SceneObject& root, std::string name) {
        SceneObject& o = engine.createObject(std::move(name), &root.transform());
        o.addComponent<ui::Image>();
        return Ref<ui::Button>(&o.addComponent<ui::Button>());
    }
};

}  // namespace hw::windows::test
