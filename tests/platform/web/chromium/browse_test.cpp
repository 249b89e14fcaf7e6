// Browsing real pages through web views: navigation and history, URL changes, input, the
// keyboard page, sizing, and what a page may not do to its host. One browser serves the
// whole suite.

#include "chromium_fixture.h"

#include "platform/webview/on_screen_keyboard.h"

#include <dirent.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace hw::web::chromium::testing {
namespace {

class Browse : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        site = new TestSite;
        chromium = new ChromiumEngine;
    }
    static void TearDownTestSuite() {
        delete chromium;
        delete site;
    }
    void SetUp() override { chromium->engine.log().clear(); }
    void TearDown() override {
        for (webview::WebView* v : views_) chromium->destroy(*v);
    }
    webview::WebView& view() {
        webview::WebView& v = chromium->readyView();
        views_.push_back(&v);
        return v;
    }
    static std::string url(const std::string& path) { return site->url(path); }

    static TestSite* site;
    static ChromiumEngine* chromium;
    std::vector<webview::WebView*> views_;
};

TestSite* Browse::site = nullptr;
ChromiumEngine* Browse::chromium = nullptr;

TEST_F(Browse, LoadsAPageReportsItsUrlAndShowsIt) {
    webview::WebView& v = view();
    EXPECT_EQ(v.texture().width(), 1376);
    EXPECT_EQ(v.texture().height(), 860);
    std::vector<std::string> urls;
    const Connection connection = v.urlChanged.subscribe(
        [&](const webview::UrlChangedEventArgs& e) { urls.push_back(e.url); });
    chromium->loadLinkPage(v, url("/page1"));
    EXPECT_EQ(urls, std::vector<std::string>{url("/page1")});
    EXPECT_FALSE(chromium->ask(&webview::WebView::canGoBack, v));
    EXPECT_FALSE(chromium->ask(&webview::WebView::canGoForward, v));
}

TEST_F(Browse, ClickOnTheSurfaceFollowsALinkAndEnablesBack) {
    webview::WebView& v = view();
    chromium->loadLinkPage(v, url("/page1"));
    int clicks = 0;
    const Connection connection2 =
        v.pageClicked.subscribe([&](const webview::ClickedEventArgs&) { ++clicks; });
    v.clickAt({0.5f, 0.5f});
    chromium->waitForUrl(v, url("/page2"));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(chromium->ask(&webview::WebView::canGoBack, v));
    EXPECT_FALSE(chromium->ask(&webview::WebView::canGoForward, v));
    EXPECT_TRUE(chromium->waitFor([&] { return near(centre(v), 0xc0, 0x40, 0x20); }));
}

TEST_F(Browse, BackForwardAndReload) {
    webview::WebView& v = view();
    chromium->loadLinkPage(v, url("/page1"));
    chromium->load(v, url("/page2"));
    v.goBack();
    chromium->waitForUrl(v, url("/page1"));
    EXPECT_TRUE(chromium->ask(&webview::WebView::canGoForward, v));
    EXPECT_FALSE(chromium->ask(&webview::WebView::canGoBack, v));
    v.goForward();
    chromium->waitForUrl(v, url("/page2"));
    int changes = 0;
    const Connection connection3 =
        v.urlChanged.subscribe([&](const webview::UrlChangedEventArgs& e) {
            EXPECT_EQ(e.url, url("/page2"));
            ++changes;
        });
    v.reload();
    EXPECT_TRUE(chromium->waitFor([&] { return changes == 1; }));
    EXPECT_TRUE(chromium->ask(&webview::WebView::canGoBack, v));
}

TEST_F(Browse, RedirectReportsTheFinalUrl) {
    webview::WebView& v = view();
    std::vector<std::string> urls;
    const Connection connection4 = v.urlChanged.subscribe(
        [&](const webview::UrlChangedEventArgs& e) { urls.push_back(e.url); });
    v.loadUrl(url("/redirect"));
    chromium->waitForUrl(v, url("/page2?via=redirect"));
    EXPECT_EQ(urls, std::vector<std::string>{url("/page2?via=redirect")});
}

TEST_F(Browse, FragmentAndHistoryApiChangesReportTheUrl) {
    webview::WebView& v = view();
    chromium->loadLinkPage(v, url("/page1"));
    v.loadUrl(url("/page1#part"));
    chromium->waitForUrl(v, url("/page1#part"));
    EXPECT_TRUE(chromium->ask(&webview::WebView::canGoBack, v));
    // Reports its size with history.replaceState as it loads (the plain URL may be replaced
    // before a frame sees it).
    v.loadUrl(url("/size"));
    chromium->waitForUrl(v, url("/size#1376x860"));
}

TEST_F(Browse, KeyStringsTypeIntoATextField) {
    webview::WebView& v = view();
    v.loadUrl(url("/form"));
    chromium->waitForUrl(v, url("/form#ready"));
    for (const char* key : {"H", "i", " ", "!", "Backspace", "ArrowLeft", "X", "\xc3\xa9"}) {
        v.handleKeyboardInput(key);
    }
    // "Hi !" -> "Hi " -> caret before the space -> "HiX " -> "HiXé "
    chromium->waitForUrl(v, url("/form#HiX%C3%A9%20"));
}

TEST_F(Browse, DraggingUpTheSurfaceScrollsThePageDownWithThePointer) {
    webview::WebView& v = view();
    chromium->load(v, url("/scroll"));
    v.dragBy({0, -0.25f}, {0.5f, 0.5f});  // a quarter of 860 pixels at the default sensitivity
    chromium->waitForUrl(v, url("/scroll#y%3D215"));
}

TEST_F(Browse, InputLandsWhereItIsShownOnAZoomedOutPage) {
    webview::WebView& v = view();
    v.resize(0.3f, 0.2f);  // 390 x 260 pixels show a layout 980 wide
    chromium->load(v, url("/where"));
    // Input goes where the page is shown once it shows its whole layout.
    EXPECT_TRUE(chromium->waitFor([&] {
        const render::Texture& t = v.texture();
        return t.width() == 390 && near(t.getPixel(t.width() - 4, 4), 0x20, 0xa0, 0x40);
    }));
    v.clickAt({0.25f, 0.5f});
    chromium->waitForUrl(v, url("/where#25-50"));
    v.touchAt(TouchType::Start, {0.75f, 0.2f});
    v.touchAt(TouchType::End, {0.75f, 0.2f});
    chromium->waitForUrl(v, url("/where#75-20"));
    // A drag moves the content with the pointer: a quarter of 260 pixels is 163 of the
    // layout's.
    v.dragBy({0, -0.25f}, {0.5f, 0.5f});
    chromium->waitForUrl(v, url("/where#y163"));
}

TEST_F(Browse, ResizeAndResolutionChangeThePageSize) {
    webview::WebView& v = view();
    v.loadUrl(url("/size"));
    chromium->waitForUrl(v, url("/size#1376x860"));
    v.resize(0.5f, 0.4f);
    chromium->waitForUrl(v, url("/size#650x520"));
    // A frame of the new size arrives even though the page does not animate.
    EXPECT_TRUE(chromium->waitFor(
        [&] { return v.texture().width() == 650 && v.texture().height() == 520; }));
    v.setResolution(2600);
    chromium->waitForUrl(v, url("/size#1300x1040"));
    // Frames grow with the page: none is scaled down to the size the page started at.
    EXPECT_TRUE(chromium->waitFor([&] {
        return v.texture().width() == 1300 && v.texture().height() == 1040;
    })) << v.texture().width()
        << "x" << v.texture().height();
}

TEST_F(Browse, KeyboardPageReportsTypedKeys) {
    webview::WebView& form = view();
    form.loadUrl(url("/form"));
    chromium->waitForUrl(form, url("/form#ready"));
    webview::OnScreenKeyboard& keyboard = webview::OnScreenKeyboard::instantiate(chromium->engine);
    webview::WebView& keys = keyboard.webView();
    ASSERT_TRUE(chromium->waitFor([&] { return keys.isInitialized(); }));
    // The keyboard page has drawn itself once its dark background shows.
    ASSERT_TRUE(chromium->waitFor([&] {
        return near(keys.texture().getPixel(keys.texture().width() / 2, 1), 0x1c, 0x1d, 0x21);
    }));
    std::vector<std::string> typed;
    const Connection connection5 = keyboard.keyTyped.subscribe([&](const std::string& key) {
        typed.push_back(key);
        form.handleKeyboardInput(key);
    });
    // A readout line, then four rows: "q" starts the first, shift and backspace frame the
    // third.
    const Vec2 q{0.054f, 0.302f}, shift{0.08f, 0.698f}, z{0.205f, 0.698f}, back{0.92f, 0.698f};
    for (Vec2 point : {q, shift, z, back, z}) {
        const std::size_t before = typed.size();
        const std::uint64_t drawn = keys.texture().version();
        keys.clickAt(point);
        if (point != shift) {
            ASSERT_TRUE(chromium->waitFor([&] { return typed.size() == before + 1; }));
        } else {  // shift types nothing; the keys are drawn again in capitals
            ASSERT_TRUE(chromium->waitFor([&] { return keys.texture().version() != drawn; }));
        }
    }
    EXPECT_EQ(typed, (std::vector<std::string>{"q", "Z", "Backspace", "z"}));
    chromium->waitForUrl(form, url("/form#qz"));
    chromium->engine.destroy(keyboard.gameObject());
}

// The keyboard page's other keys: a letter held offers its accented forms and a slide onto one
// types it (a quick press types the letter itself); a number field's context shows the pad.
TEST_F(Browse, KeyboardPageLongPressesAndFollowsTheField) {
    // As wide for its height as under a window.
    webview::OnScreenKeyboard& keyboard =
        webview::OnScreenKeyboard::instantiate(chromium->engine, 0.3168f, 0.22f);
    webview::WebView& keys = keyboard.webView();
    ASSERT_TRUE(chromium->waitFor([&] { return keys.isInitialized(); }));
    const auto pixel = [&](Vec2 at) {
        const render::Texture& t = keys.texture();
        return t.getPixel(static_cast<int>(at.x * (t.width() - 1)),
                          static_cast<int>(at.y * (t.height() - 1)));
    };
    // Drawn once the readout's strip shows the board's dark background.
    ASSERT_TRUE(chromium->waitFor([&] { return near(pixel({0.5f, 0.02f}), 0x1c, 0x1d, 0x21); }));
    std::vector<std::string> typed;
    const Connection c =
        keyboard.keyTyped.subscribe([&](const std::string& key) { typed.push_back(key); });
    const Vec2 e{0.25f, 0.266f};
    keys.clickAt(e);
    ASSERT_TRUE(chromium->waitFor([&] { return typed.size() == 1; }));

    keys.pressAt(PressType::Down, e);
    // The choices open over the top of the board: a light strip where the readout was.
    ASSERT_TRUE(chromium->waitFor([&] { return near(pixel({0.5f, 0.02f}), 0xf2, 0xf3, 0xf5); }));
    EXPECT_EQ(typed.size(), 1u);        // held: nothing typed yet
    const Vec2 second{0.193f, 0.083f};  // the choice after the plain "e"
    keys.pressAt(PressType::Move, second);
    keys.pressAt(PressType::Up, second);
    ASSERT_TRUE(chromium->waitFor([&] { return typed.size() == 2; }));
    EXPECT_EQ(typed, (std::vector<std::string>{"e", "\xc3\xa9"}));

    // A number field's pad: four keys a row, "4" first in the second.
    keyboard.showContext({.mode = KeyboardMode::Number, .readout = true, .before = "12"});
    // The pad is drawn: between its middle keys, where the letters have "g", the board shows.
    ASSERT_TRUE(chromium->waitFor([&] { return near(pixel({0.5f, 0.475f}), 0x1c, 0x1d, 0x21); }));
    keys.clickAt({0.125f, 0.475f});
    ASSERT_TRUE(chromium->waitFor([&] { return typed.size() == 3; }));
    EXPECT_EQ(typed.back(), "4");
    chromium->engine.destroy(keyboard.gameObject());
}

// The page's focused text field reaches the web view: its type and inputmode, its text split
// at the caret, where it is, and again when the page changes it; a password's text only masked;
// none once a button has the focus.
TEST_F(Browse, TheFocusedFieldIsReportedAndAPasswordStaysOnThePage) {
    webview::WebView& v = view();
    v.loadUrl(url("/fields"));
    chromium->waitForUrl(v, url("/fields#ready"));
    ASSERT_TRUE(chromium->waitFor([&] { return v.focusedField().has_value(); }));
    const PageField numeric = *v.focusedField();
    EXPECT_EQ(numeric.type, "text");
    EXPECT_EQ(numeric.inputMode, "numeric");
    EXPECT_EQ(numeric.before, "a");
    EXPECT_EQ(numeric.selected, "");
    EXPECT_EQ(numeric.after, "bc");
    EXPECT_GT(numeric.size.x, 0);
    EXPECT_GT(numeric.size.y, 0);
    EXPECT_GE(numeric.position.x, 0);
    EXPECT_LT(numeric.position.y, static_cast<float>(v.pixelSize().height));

    // The page changes the text it was given (and so moves the caret to the end).
    v.handleKeyboardInput("x");
    ASSERT_TRUE(chromium->waitFor([&] { return v.focusedField()->before == "AXBC"; }));
    EXPECT_EQ(v.focusedField()->after, "");

    v.handleKeyboardInput("Tab");
    ASSERT_TRUE(chromium->waitFor(
        [&] { return v.focusedField() && v.focusedField()->type == "password"; }));
    // Tab selects the whole text it moves into.
    const PageField& password = *v.focusedField();
    EXPECT_EQ(password.before + password.selected + password.after,
              "\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2");

    v.handleKeyboardInput("Tab");
    EXPECT_TRUE(chromium->waitFor([&] { return !v.focusedField().has_value(); }));
}

TEST_F(Browse, DangerousAddressesAreRefusedWithAnErrorPageAndLogged) {
    webview::WebView& v = view();
    chromium->loadLinkPage(v, url("/page1"));
    std::vector<std::string> urls;
    const Connection connection6 = v.urlChanged.subscribe(
        [&](const webview::UrlChangedEventArgs& e) { urls.push_back(e.url); });
    const std::vector<std::string> refused = {"javascript:location.hash='pwned'",
                                              "file:///etc/hostname", "chrome://version",
                                              " JAVA\tSCRIPT:location.hash='pwned'"};
    // Each shows the error page, which reports the refused address; none is opened.
    for (const std::string& bad : refused) {
        v.loadUrl(bad);
        EXPECT_TRUE(chromium->waitForUrl(v, bad));
    }
    EXPECT_EQ(chromium->logged("Web view refused to open"), 4u);
    chromium->load(v, url("/page2"));
    std::vector<std::string> expected = refused;
    expected.push_back(url("/page2"));
    EXPECT_EQ(urls, expected);
}

TEST_F(Browse, DialogsAreAnsweredSoThePageGoesOn) {
    webview::WebView& v = view();
    v.loadUrl(url("/dialogs"));
    chromium->waitForUrl(v, url("/dialogs#after-false"));
    EXPECT_EQ(chromium->logged("accepted a JavaScript alert dialog: hello"), 1u);
    EXPECT_EQ(chromium->logged("dismissed a JavaScript confirm dialog: sure?"), 1u);
}

TEST_F(Browse, ThePageWaitsForTheAnswersTheWebViewGivesItsDialogs) {
    webview::WebView& v = view();
    std::vector<PageDialog> asked;
    const Connection opened =
        v.dialogOpened.subscribe([&](const PageDialog& d) { asked.push_back(d); });
    v.loadUrl(url("/ask"));
    ASSERT_TRUE(chromium->waitFor([&] { return v.dialog().has_value(); }));
    // The page is held while the question waits: nothing is reported yet.
    for (int i = 0; i < 20; ++i) chromium->step();
    EXPECT_EQ(v.url(), url("/ask"));
    v.answerDialog(true);
    ASSERT_TRUE(chromium->waitFor([&] { return v.dialog().has_value(); }));
    v.answerDialog(true, "Ada Lovelace");
    chromium->waitForUrl(v, url("/ask#ctrue-pAda%20Lovelace"));
    EXPECT_EQ(asked, (std::vector<PageDialog>{{DialogKind::Confirm, "sure?", ""},
                                              {DialogKind::Prompt, "name?", "anon"}}));
    // Cancel: the page hears false and null.
    v.reload();
    ASSERT_TRUE(chromium->waitFor([&] { return v.dialog().has_value(); }));
    v.answerDialog(false);
    ASSERT_TRUE(chromium->waitFor([&] { return v.dialog().has_value(); }));
    v.answerDialog(false, "not sent");
    chromium->waitForUrl(v, url("/ask#cfalse-pnull"));
}

TEST_F(Browse, ANavigationTakesThePageAwayFromItsDialog) {
    webview::WebView& v = view();
    int closes = 0;
    const Connection opened = v.dialogOpened.subscribe([](const PageDialog&) {});
    const Connection closed = v.dialogClosed.subscribe([&] { ++closes; });
    v.loadUrl(url("/ask"));
    ASSERT_TRUE(chromium->waitFor([&] { return v.dialog().has_value(); }));
    // The confirm is dismissed for the navigation; the prompt the page asks next is dismissed
    // when it comes, and the page goes.
    v.loadUrl(url("/page2"));
    const Connection dismissNext =
        v.dialogOpened.subscribe([&](const PageDialog&) { v.answerDialog(false); });
    chromium->waitForUrl(v, url("/page2"));
    EXPECT_FALSE(v.dialog());
    EXPECT_GE(closes, 1);
    EXPECT_EQ(chromium->logged("Web view page is not responding"), 0u);
}

TEST_F(Browse, APageAsksBeforeItIsLeftAndStaysWhenTheAnswerIsNo) {
    webview::WebView& v = view();
    const Connection asked = v.dialogOpened.subscribe([](const PageDialog&) {});
    v.loadUrl(url("/leave"));
    chromium->waitForUrl(v, url("/leave#ready"));
    v.clickAt({0.5f, 0.5f});  // the user's gesture, which lets it ask
    chromium->waitForUrl(v, url("/leave#clicked"));
    v.loadUrl(url("/page2"));
    ASSERT_TRUE(chromium->waitFor([&] { return v.dialog().has_value(); }));
    EXPECT_EQ(v.dialog()->kind, DialogKind::BeforeUnload);
    v.answerDialog(false);
    for (int i = 0; i < 30; ++i) chromium->step();
    EXPECT_EQ(v.url(), url("/leave#clicked"));
    v.loadUrl(url("/page2"));
    ASSERT_TRUE(chromium->waitFor([&] { return v.dialog().has_value(); }));
    v.answerDialog(true);
    chromium->waitForUrl(v, url("/page2"));
}

TEST_F(Browse, AFlickScrollsOnAfterTheFingerLifts) {
    webview::WebView& v = view();
    v.loadUrl(url("/long"));
    chromium->waitForUrl(v, url("/long#ready"));
    // A quick upward flick over a third of the page, at the frame rate of a phone.
    v.touchAt(TouchType::Start, Vec2(0.5f, 0.8f));
    for (int i = 1; i <= 8; ++i) {
        std::this_thread::sleep_for(16ms);
        v.touchAt(TouchType::Move, Vec2(0.5f, 0.8f - 0.04f * static_cast<float>(i)));
        chromium->step();
    }
    v.touchAt(TouchType::End, Vec2(0.5f, 0.48f));
    const auto scrolled = [&] {
        const std::string& u = v.url();
        const std::size_t at = u.find("-y%3D");
        return at == std::string::npos ? -1 : std::stoi(u.substr(at + 5));
    };
    ASSERT_TRUE(chromium->waitFor([&] { return scrolled() > 0; })) << v.url();
    EXPECT_NE(v.url().find("#touch-"), std::string::npos) << v.url();
    // The finger travelled 0.32 of 860 pixels (275); the page coasts on well past that.
    EXPECT_TRUE(chromium->waitFor([&] { return scrolled() > 400; }, 5s)) << v.url();
}

TEST_F(Browse, PopUpsOpenInTheSameWebView) {
    webview::WebView& v = view();
    chromium->loadLinkPage(v, url("/popup"));
    v.clickAt({0.5f, 0.5f});
    chromium->waitForUrl(v, url("/page2"));
    EXPECT_EQ(chromium->logged("Web view opens a pop-up in place"), 1u);
    // The opener is in front again (the pop-up target is gone): its frames keep coming.
    EXPECT_TRUE(chromium->waitFor([&] { return near(centre(v), 0xc0, 0x40, 0x20); }));
}

// A download is saved into the downloads folder under the name the page gave it, never over
// another file and never executable; the page stays where it was, and the web view hears of
// each step.
TEST_F(Browse, DownloadsAreSavedUnderTheirOwnNameNeverOverAnother) {
    const std::filesystem::path folder = testSettings().downloadsFolder;
    std::filesystem::remove_all(folder);
    webview::WebView& v = view();
    std::vector<PageDownload> reports;
    Connection c =
        v.downloadChanged.subscribe([&](const PageDownload& d) { reports.push_back(d); });
    chromium->loadLinkPage(v, url("/download-link"));
    for (const char* name : {"hoverweb-report.txt", "hoverweb-report (1).txt"}) {
        reports.clear();
        v.clickAt({0.5f, 0.5f});
        ASSERT_TRUE(chromium->waitFor([&] {
            return !reports.empty() && reports.back().state != DownloadState::Started;
        })) << "no end of the download of "
            << name;
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_EQ(reports[0], (PageDownload{DownloadState::Started, "hoverweb-report.txt",
                                            folder.string(), ""}));
        EXPECT_EQ(reports[1], (PageDownload{DownloadState::Saved, name, folder.string(), ""}));
        std::ifstream in(folder / name);
        std::string content;
        std::getline(in, content);
        EXPECT_EQ(content, "the report");
        using std::filesystem::perms;
        const perms mode = std::filesystem::status(folder / name).permissions();
        EXPECT_EQ(mode & (perms::owner_exec | perms::group_exec | perms::others_exec), perms::none);
    }
    EXPECT_EQ(v.url(), url("/download-link"));
    // Nothing but the two files is left: the names the browser saved them under went.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              2);
}

// Without a folder to save into, a download fails and says why.
TEST(Downloads, WithoutAUsableFolderADownloadFailsNamingTheFolder) {
    TestSite site;
    ChromiumSettings settings = testSettings();
    settings.downloadsFolder = "/proc/hoverweb-downloads";
    ChromiumEngine chromium(settings);
    webview::WebView& v = chromium.readyView();
    std::vector<PageDownload> reports;
    Connection c =
        v.downloadChanged.subscribe([&](const PageDownload& d) { reports.push_back(d); });
    chromium.loadLinkPage(v, site.url("/download-link"));
    v.clickAt({0.5f, 0.5f});
    ASSERT_TRUE(chromium.waitFor([&] { return !reports.empty(); }));
    EXPECT_EQ(reports[0].state, DownloadState::Failed);
    EXPECT_EQ(reports[0].fileName, "hoverweb-report.txt");
    EXPECT_NE(reports[0].error.find("/proc/hoverweb-downloads"), std::string::npos)
        << reports[0].error;
    EXPECT_FALSE(std::filesystem::exists("/proc/hoverweb-downloads/hoverweb-report.txt"));
}

TEST_F(Browse, UnreachableHostStillReportsTheUrl) {
    std::string closed;
    {
        TestSite gone;  // a port that refuses connections once the server is gone
        closed = gone.url("/nothing");
    }
    webview::WebView& v = view();
    v.loadUrl(closed);
    chromium->waitForUrl(v, closed);
    EXPECT_TRUE(chromium->waitFor([&] { return chromium->logged("ERR_CONNECTION_REFUSED") > 0; }));
}

// Every web view and the keyboard page live in one browser with one profile, so a site
// signed in to in one window is signed in in the next.
TEST(BrowserPool, WebViewsAndTheKeyboardShareOneBrowserAndItsCookies) {
    TestSite site;
    site.server().Get("/sign-in", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "session=s42; Path=/");
        res.set_content("<!doctype html><body>signed in", "text/html");
    });
    // Reports the cookies the request came with, as the server saw them.
    site.server().Get("/who", [](const httplib::Request& req, httplib::Response& res) {
        std::string cookie = req.get_header_value("Cookie");
        std::erase_if(cookie, [](char c) {
            return !std::isalnum(static_cast<unsigned char>(c)) && c != '=';
        });
        res.set_content(
            "<!doctype html><body><script>" + reportScript("'" + cookie + "'") + "</script>",
            "text/html");
    });
    ChromiumEngine chromium;
    webview::OnScreenKeyboard& keyboard = webview::OnScreenKeyboard::instantiate(chromium.engine);
    webview::WebView& first = chromium.readyView();
    chromium.load(first, site.url("/sign-in"));
    webview::WebView& next = chromium.readyView();
    chromium.readyView();
    EXPECT_TRUE(chromium.waitFor([&] { return keyboard.webView().isInitialized(); }));
    EXPECT_EQ(chromium.backend->browserPids().size(), 1u);
    next.loadUrl(site.url("/who"));
    EXPECT_TRUE(chromium.waitForUrl(next, site.url("/who#session%3Ds42")));
}

// Pages share the browser's window as tabs: one behind those opened after it still animates,
// sees itself as visible and takes clicks.
TEST(BrowserPool, AWebViewBehindLaterOnesKeepsAnimatingAndTakesClicks) {
    TestSite site;
    site.page("/spin",
              "<!doctype html><body style='margin:0'><a id=l style='display:block;width:100vw;"
              "height:100vh' onclick=\"location = '/page2?' + document.visibilityState;"
              "return false\">spin</a><script>let n = 0; function f() {"
              "l.style.background = `hsl(${n++ % 360},70%,50%)`; requestAnimationFrame(f); }"
              "f();</script>");
    ChromiumEngine chromium;
    webview::WebView& first = chromium.readyView();
    chromium.load(first, site.url("/spin"));
    chromium.readyView();
    chromium.readyView();
    const std::uint64_t version = first.texture().version();
    EXPECT_TRUE(chromium.waitFor([&] { return first.texture().version() >= version + 20; }))
        << "the first page stopped animating";
    first.clickAt({0.5f, 0.5f});
    chromium.waitForUrl(first, site.url("/page2?visible"));
}

// More browser processes remain a setting; the keyboard page joins the first.
TEST(BrowserPool, ABrowserPerWebViewWhenSetAndTheKeyboardJoinsTheFirst) {
    ChromiumSettings settings = testSettings();
    settings.pagesPerBrowser = 1;
    ChromiumEngine chromium(settings);
    webview::OnScreenKeyboard& keyboard = webview::OnScreenKeyboard::instantiate(chromium.engine);
    for (int i = 0; i < 3; ++i) chromium.readyView();
    EXPECT_TRUE(chromium.waitFor([&] { return keyboard.webView().isInitialized(); }));
    EXPECT_EQ(chromium.backend->browserPids().size(), 3u);
}

TEST_F(Browse, CertificateErrorShowsTheBrowsersErrorPageAndReportsTheUrl) {
    // A self-signed certificate, made for this run.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hoverweb-cert-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "
        "/CN=127.0.0.1 -keyout " +
        key + " -out " + cert + " 2>/dev/null";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "openssl could not make a certificate";
    {
        LoopbackServer tls(std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str()),
                           "https");
        tls.page("/secret", "<!doctype html><body>never shown");
        webview::WebView& v = view();
        v.loadUrl(tls.url("/secret"));
        chromium->waitForUrl(v, tls.url("/secret"));
        EXPECT_TRUE(
            chromium->waitFor([&] { return chromium->logged("ERR_CERT_AUTHORITY_INVALID") > 0; }));
    }
    std::filesystem::remove_all(dir);
}

// Socket inodes listening for TCP connections (IPv4 and IPv6).
std::set<std::string> listeningSocketInodes() {
    std::set<std::string> inodes;
    // IPv6 sockets have a table of their own. If a table cannot be opened, the reads fail and it
    // adds nothing.
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            // Split at blanks, the state is the fourth field and the inode the tenth. The two
            // queue sizes are joined by a colon and count as one field, as are the two timer
            // values.
            std::string sl, local, remote, state, queues, timer, retr, uid, timeout, inode;
            fields >> sl >> local >> remote >> state >> queues >> timer >> retr >> uid >> timeout >>
                inode;
            if (state == "0A") inodes.insert(inode);  // TCP_LISTEN
        }
    }
    return inodes;
}

// Socket inodes held open by the processes of process group `pgid`.
std::set<std::string> socketInodesOfGroup(pid_t pgid, int& processes) {
    std::set<std::string> inodes;
    processes = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        // Other entries in /proc, such as "self" or "net", are not processes and would make stoi
        // throw.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::stoi(name);
        // A process that has ended since the listing gives -1 here and is passed over.
        if (::getpgid(pid) != pgid) continue;
        ++processes;
        // With an error code, a descriptor directory that cannot be opened gives an empty loop
        // instead of an exception.
        std::error_code ec;
        for (const auto& fd : std::filesystem::directory_iterator(entry.path() / "fd", ec)) {
            const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
            if (target.rfind("socket:[", 0) == 0) {
                // For "socket:[12345]", skipping 8 characters and taking 14 - 9 = 5 leaves
                // "12345".
                inodes.insert(target.substr(8, target.size() - 9));
            }
        }
    }
    return inodes;
}

TEST_F(Browse, NoTcpPortIsListeningWhileItRuns) {
    webview::WebView& v = view();
    chromium->loadLinkPage(v, url("/page1"));
    const auto pids = chromium->backend->browserPids();
    ASSERT_FALSE(pids.empty());
    const std::set<std::string> listening = listeningSocketInodes();
    for (pid_t browser : pids) {
        int processes = 0;
        for (const std::string& inode : socketInodesOfGroup(browser, processes)) {
            EXPECT_EQ(listening.count(inode), 0u)
                << "browser process group " << browser << " listens on socket inode " << inode;
        }
        EXPECT_GT(processes, 2) << "the browser's helper processes were not found";
    }
}

}  // namespace
}  // namespace hw::web::chromium::testing
