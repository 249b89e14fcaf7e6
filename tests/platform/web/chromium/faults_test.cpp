// Faults a browser must survive: a killed renderer (a window's or the keyboard's), a killed
// browser process, a browser stopped for longer than the command timeout, a page that hangs. Each
// leaves the other web views working and writes a line to the log. Each test says how many web
// views share a browser (0: all of them, as by default).

#include "chromium_fixture.h"

#include "platform/webview/on_screen_keyboard.h"

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace hw::web::chromium::testing {
namespace {

ChromiumSettings settings(int pagesPerBrowser) {
    ChromiumSettings s = testSettings();
    s.pagesPerBrowser = pagesPerBrowser;
    s.timeouts.command = 1500ms;
    return s;
}

// Kills the renderer processes of the browser whose process group is `browser`.
int killRenderers(pid_t browser) {
    int killed = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::stoi(name);
        if (::getpgid(pid) != browser) continue;
        std::ifstream in(entry.path() / "cmdline");
        std::string cmdline((std::istreambuf_iterator<char>(in)), {});
        if (cmdline.find("--type=renderer") != std::string::npos &&
            cmdline.find("--top-chrome-webui") == std::string::npos) {
            killed += ::kill(pid, SIGKILL) == 0;
        }
    }
    return killed;
}

class Faults : public ::testing::Test {
protected:
    TestSite site;
};

TEST_F(Faults, KilledRendererShowsANoticeAndReloadsOnRequest) {
    ChromiumEngine chromium(settings(1));
    webview::WebView& a = chromium.readyView();
    webview::WebView& b = chromium.readyView();
    chromium.loadLinkPage(a, site.url("/page1"));
    chromium.loadLinkPage(b, site.url("/page1"));
    const auto pids = chromium.backend->browserPids();
    ASSERT_EQ(pids.size(), 2u);

    ASSERT_GT(killRenderers(pids[0]), 0);
    EXPECT_TRUE(chromium.waitFor([&] { return chromium.logged("Web view page crashed") == 1; }));
    EXPECT_EQ(chromium.logged("Web view page crashed (killed)"), 1u);
    // The notice: the page dimmed to gray.
    EXPECT_TRUE(chromium.waitFor([&] {
        const Color c = centre(a);
        return c.r == c.g && c.g == c.b;
    }));

    chromium.load(b, site.url("/page2"));  // the other web view is unharmed

    int changes = 0;
    const Connection connection =
        a.urlChanged.subscribe([&](const webview::UrlChangedEventArgs&) { ++changes; });
    a.reload();
    EXPECT_TRUE(chromium.waitFor([&] { return changes == 1; }));
    EXPECT_EQ(a.url(), site.url("/page1"));
    EXPECT_TRUE(chromium.waitFor([&] { return near(centre(a), 0x20, 0x60, 0xc0); }));
    EXPECT_EQ(chromium.logged("reloads after its crash"), 1u);
}

TEST_F(Faults, KilledKeyboardRendererReloadsTheKeyboardByItself) {
    ChromiumEngine chromium(settings(1));
    webview::OnScreenKeyboard& keyboard = webview::OnScreenKeyboard::instantiate(chromium.engine);
    webview::WebView& keys = keyboard.webView();
    ASSERT_TRUE(chromium.waitFor([&] { return keys.isInitialized(); }));
    // The keyboard page has drawn itself once its dark background shows.
    ASSERT_TRUE(chromium.waitFor([&] {
        return near(keys.texture().getPixel(keys.texture().width() / 2, 1), 0x1c, 0x1d, 0x21);
    }));
    std::vector<std::string> typed;
    const Connection typing =
        keyboard.keyTyped.subscribe([&](const std::string& key) { typed.push_back(key); });
    const Vec2 q{0.054f, 0.302f};  // the first key of the second row
    keys.clickAt(q);
    ASSERT_TRUE(chromium.waitFor([&] { return typed.size() == 1; }));

    // The keyboard is alone in its browser: only its renderer dies.
    ASSERT_GT(killRenderers(chromium.backend->browserPids().at(0)), 0);
    EXPECT_TRUE(chromium.waitFor([&] {
        return chromium.logged("Web view keyboard page crashed (killed); it reloads") == 1;
    }));
    // Nothing else has to happen: the keys type again once the page is back.
    EXPECT_TRUE(chromium.waitFor([&] {
        keys.clickAt(q);
        return chromium.waitFor([&] { return typed.size() > 1; }, 500ms);
    }));
    EXPECT_EQ(typed.back(), "q");
    chromium.engine.destroy(keyboard.gameObject());
}

TEST_F(Faults, KilledBrowserRestartsOnNextUseWithItsPagesAtTheirLastUrls) {
    ChromiumEngine chromium(settings(2));
    webview::WebView& first = chromium.readyView();
    webview::WebView& second = chromium.readyView();  // same browser as `first`
    webview::WebView& other = chromium.readyView();   // a browser of its own
    chromium.loadLinkPage(first, site.url("/page1"));
    chromium.load(second, site.url("/page2?second"));
    chromium.loadLinkPage(other, site.url("/page1"));
    auto pids = chromium.backend->browserPids();
    ASSERT_EQ(pids.size(), 2u);

    ASSERT_EQ(::kill(pids[0], SIGKILL), 0);
    EXPECT_TRUE(
        chromium.waitFor([&] { return chromium.logged("Web browser process ended") == 1; }));
    chromium.load(other, site.url("/page2"));  // the other browser is unharmed

    int secondChanges = 0;
    const Connection connection2 =
        second.urlChanged.subscribe([&](const webview::UrlChangedEventArgs&) { ++secondChanges; });
    chromium.load(first, site.url("/page2"));  // the next use restarts the browser
    EXPECT_EQ(chromium.logged("Web browser restarted"), 1u);
    EXPECT_TRUE(chromium.waitFor([&] { return secondChanges == 1; }));
    EXPECT_EQ(second.url(), site.url("/page2?second"));
    pids = chromium.backend->browserPids();
    EXPECT_EQ(pids.size(), 2u);
    // History starts over in the new browser, and works.
    chromium.loadLinkPage(first, site.url("/page1"));
    EXPECT_TRUE(chromium.ask(&webview::WebView::canGoBack, first));
}

// A kept user data folder that a browser left locked: one killed on another machine that
// shares the folder (Chromium refuses such a lock for good), then one killed here. The next
// browser starts on the folder both times.
TEST_F(Faults, AKeptUserDataFolderLeftLockedByAKilledBrowserOpensAgain) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("hoverweb-kept-browser-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink("elsewhere-1", folder / "SingletonLock");
    {
        ChromiumSettings kept = settings(0);
        kept.launch.userDataDir = folder;
        ChromiumEngine chromium(kept);
        webview::WebView& view = chromium.readyView();
        chromium.loadLinkPage(view, site.url("/page1"));
        const auto pids = chromium.backend->browserPids();
        ASSERT_EQ(pids.size(), 1u);
        ASSERT_EQ(::kill(pids[0], SIGKILL), 0);
        EXPECT_TRUE(
            chromium.waitFor([&] { return chromium.logged("Web browser process ended") == 1; }));
        chromium.loadLinkPage(view, site.url("/page1"));
        EXPECT_EQ(chromium.logged("Web browser restarted"), 1u);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Default")) << "the folder was not used";
    std::filesystem::remove_all(folder);
}

TEST_F(Faults, ANavigationHeldForADialogWhenTheBrowserDiesIsNotLeftToHoldTheNextOnes) {
    ChromiumEngine chromium(settings(1));
    webview::WebView& view = chromium.readyView();
    const Connection asked = view.dialogOpened.subscribe([](const PageDialog&) {});
    view.loadUrl(site.url("/dialogs"));
    ASSERT_TRUE(chromium.waitFor([&] { return view.dialog().has_value(); }));
    // Held back while the page's script may still ask; the browser dies meanwhile.
    view.loadUrl(site.url("/page2"));
    ASSERT_EQ(::kill(chromium.backend->browserPids().at(0), SIGKILL), 0);
    ASSERT_TRUE(
        chromium.waitFor([&] { return chromium.logged("Web browser process ended") == 1; }));

    // The page opened again in a new browser goes where it is told, and on from there.
    chromium.loadLinkPage(view, site.url("/page1"));
    chromium.load(view, site.url("/page2?after"));
    EXPECT_TRUE(chromium.waitFor([&] { return near(centre(view), 0xc0, 0x40, 0x20); }));
}

TEST_F(Faults, APageHeldByItsDialogIsNotHungAndItsCrashTakesTheDialog) {
    ChromiumEngine chromium(settings(0));
    webview::WebView& v = chromium.readyView();
    const Connection asked = v.dialogOpened.subscribe([](const PageDialog&) {});
    v.loadUrl(site.url("/ask-on-click"));
    chromium.waitForUrl(v, site.url("/ask-on-click#ready"));
    // The click's own command is answered only once the user has answered: longer than the
    // command timeout.
    v.clickAt({0.5f, 0.5f});
    ASSERT_TRUE(chromium.waitFor([&] { return v.dialog().has_value(); }));
    const auto until = std::chrono::steady_clock::now() + 2500ms;
    chromium.waitFor([&] { return std::chrono::steady_clock::now() > until; }, 5s);
    v.answerDialog(true);
    chromium.waitForUrl(v, site.url("/ask-on-click#clicked-true"));
    EXPECT_EQ(chromium.logged("not responding"), 0u);

    v.clickAt({0.5f, 0.5f});
    ASSERT_TRUE(chromium.waitFor([&] { return v.dialog().has_value(); }));
    ASSERT_GT(killRenderers(chromium.backend->browserPids()[0]), 0);
    EXPECT_TRUE(chromium.waitFor([&] { return !v.dialog().has_value(); }));
}

TEST_F(Faults, HungPageNeitherStallsTheEngineNorBlocksClosing) {
    ChromiumEngine chromium(settings(0));
    webview::WebView& hung = chromium.readyView();
    webview::WebView& fine = chromium.readyView();
    chromium.load(hung, site.url("/hang"));
    // Once its script spins, the page stops answering; questions to it still get an answer.
    bool answered = false;
    EXPECT_TRUE(chromium.waitFor([&] {
        hung.handleKeyboardInput("a");
        answered = false;
        hung.canGoBack([&](bool) { answered = true; });
        return chromium.waitFor([&] { return answered; }, 3s) &&
               chromium.logged("Web view page is not responding") > 0;
    }));
    chromium.loadLinkPage(fine, site.url("/page1"));
    chromium.destroy(hung);  // closing does not wait for the page
    chromium.load(fine, site.url("/page2"));
}

TEST_F(Faults, BrowserStoppedLongerThanTheCommandTimeoutIsWaitedOutAndComesBack) {
    ChromiumEngine chromium(settings(1));
    webview::WebView& view = chromium.readyView();
    chromium.loadLinkPage(view, site.url("/page1"));
    const pid_t browser = chromium.backend->browserPids().at(0);
    struct Resume {  // the browser runs again whatever the test's outcome
        pid_t pid;
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume{browser};

    ASSERT_EQ(::kill(browser, SIGSTOP), 0);
    // Commands to the stopped browser time out (1.5 s here) and still get their answer; the
    // engine goes on meanwhile.
    const std::uint64_t before = chromium.engine.time().frameCount;
    view.handleKeyboardInput("a");
    bool answered = false;
    view.canGoBack([&](bool) { answered = true; });
    EXPECT_TRUE(chromium.waitFor([&] { return answered; }, 10s));
    EXPECT_TRUE(chromium.waitFor(
        [&] { return chromium.logged("Web view page is not responding") > 0; }, 10s));
    EXPECT_GT(chromium.engine.time().frameCount - before, 10u);
    ::kill(browser, SIGCONT);

    chromium.load(view, site.url("/page2?again"));
    EXPECT_EQ(view.url(), site.url("/page2?again"));
    EXPECT_TRUE(chromium.waitFor([&] { return near(centre(view), 0xc0, 0x40, 0x20); }));
}

TEST(ChromiumMissing, LogsWhatIsMissingAndShowsANotice) {
    ChromiumSettings s;
    s.launch.executable = "/nonexistent/chromium";
    ChromiumEngine chromium(s);
    webview::WebView& view = webview::WebView::instantiate(chromium.engine, 0.5f, 0.3f);
    chromium.step();
    EXPECT_EQ(chromium.logged("Web view browser could not be started: Chromium executable "
                              "'/nonexistent/chromium'"),
              1u);
    EXPECT_FALSE(view.isInitialized());
    EXPECT_TRUE(chromium.waitFor([&] {
        const Color c = centre(view);
        return c.r < 0.5f && c.r == c.g;
    }));
}

}  // namespace
}  // namespace hw::web::chromium::testing
