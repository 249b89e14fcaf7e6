// WebView on the sim backend: navigation and history, redirects and error pages, when answers
// and notifications arrive, input, sizes and page frames.
#include "platform/io/instantiate.h"
#include "platform/render/texture.h"
#include "platform/webview/web_view_surface.h"
#include "web_view_fixture.h"

#include <cmath>

namespace hw::webview::testing {
namespace {

// Records the URL-changed notifications of a view.
struct UrlLog {
    // The callback captures this, so a log must stay where it was built. urls is declared before
    // connection, so it exists before a notification can arrive and is destroyed after the
    // connection.
    explicit UrlLog(WebView& view)
        : connection(view.urlChanged.subscribe(
              [this](const UrlChangedEventArgs& e) { urls.push_back(e.url); })) {}
    std::vector<std::string> urls;
    Connection connection;
};

class WebViewTest : public WebFixture {
protected:
    // Asks can-go-back and can-go-forward and steps until both answers arrived.
    std::pair<bool, bool> history(WebView& view) {
        // Both callbacks write to these locals by reference, so the answers have to arrive in the
        // step below, before the helper returns. They start empty to tell no answer from the
        // answer false.
        std::optional<bool> back, forward;
        view.canGoBack([&](bool v) { back = v; });
        view.canGoForward([&](bool v) { forward = v; });
        step();
        EXPECT_TRUE(back && forward);
        return {back.value_or(false), forward.value_or(false)};
    }
};

// One row of the browser script. The two flags are the state expected after the action, and the
// expected number of notifications is derived from them as well.
struct HistoryStep {
    std::string action;  // "load <url>", "back", "forward", "reload"
    std::string url;     // reported afterwards
    bool canGoBack;
    bool canGoForward;
};

TEST_F(WebViewTest, HistoryBehavesLikeABrowser) {
    const std::vector<HistoryStep> steps = {
        {"load https://a.test/", "https://a.test/", false, false},
        {"load https://b.test/", "https://b.test/", true, false},
        {"load https://c.test/", "https://c.test/", true, false},
        {"back", "https://b.test/", true, true},
        {"back", "https://a.test/", false, true},
        {"forward", "https://b.test/", true, true},
        {"back", "https://a.test/", false, true},
        {"load https://d.test/", "https://d.test/", true, false},  // drops b and c
        {"forward", "https://d.test/", true, false},               // nothing ahead
        {"reload", "https://d.test/", true, false},
        {"back", "https://a.test/", false, true},
    };
    WebView& view = readyView();
    UrlLog log(view);
    for (const HistoryStep& s : steps) {
        SCOPED_TRACE(s.action);
        const std::size_t before = log.urls.size();
        if (s.action.starts_with("load ")) view.loadUrl(s.action.substr(5));
        if (s.action == "back") view.goBack();
        if (s.action == "forward") view.goForward();
        if (s.action == "reload") view.reload();
        settle(view);
        EXPECT_EQ(view.url(), s.url);
        // False for one row alone: the forward on d with nothing ahead, where no notification may
        // come. The earlier forward to b has canGoForward true and counts as a move, and the
        // reload has to notify once although its URL stays the same.
        const bool moves = s.action != "forward" || s.canGoForward || s.url != "https://d.test/";
        EXPECT_EQ(log.urls.size(), before + (moves ? 1 : 0));
        EXPECT_EQ(history(view), std::make_pair(s.canGoBack, s.canGoForward));
    }
    // The last back left the view on a, yet d stays listed because going back does not remove
    // entries.
    EXPECT_EQ(pageOf(view).history().entries(),
              (std::vector<std::string>{"https://a.test/", "https://d.test/"}));
}

struct LoadCase {
    std::string name;
    std::string request;
    std::string reported;
    bool errorPage;
};

class WebViewLoadTest : public WebFixture, public ::testing::WithParamInterface<LoadCase> {};

// The log is compared as a whole list, so a redirect that also announced its first address would
// fail. The single history entry shows that redirect hops leave nothing to go back to.
TEST_P(WebViewLoadTest, ReportsTheFinalUrlOnce) {
    const LoadCase& c = GetParam();
    WebView& view = readyView();
    UrlLog log(view);
    load(view, c.request);
    EXPECT_EQ(log.urls, std::vector<std::string>{c.reported});
    ASSERT_NE(pageOf(view).document(), nullptr);
    EXPECT_EQ(pageOf(view).document()->isErrorPage(), c.errorPage);
    EXPECT_EQ(pageOf(view).history().entries().size(), 1u);
}

// The Nul text needs its length: 15 characters of address, the zero byte and x make 17, where a
// plain literal would end at the zero. In the last case byte 1 at the end is dropped, but byte 127
// stays and is escaped as %7F. The names become part of the test names, so they must be unique and
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebViewLoadTest,
    ::testing::Values(LoadCase{"Direct", "https://a.test/", "https://a.test/", false},
                      LoadCase{"NormalForm", "HTTPS://A.test", "https://a.test/", false},
                      LoadCase{"Redirect", "http://a.test/", "https://a.test/", false},
                      LoadCase{"RedirectChain", "https://old.test/", "https://a.test/", false},
                      LoadCase{"PrefixPage", "https://search.test/search?q=cat%20videos/",
                               "https://search.test/search?q=cat%20videos/", false},
                      LoadCase{"Unknown", "https://nowhere.test/", "https://nowhere.test/", true},
                      LoadCase{"RedirectLoop", "https://loop1.test/", "https://loop1.test/", true},
                      LoadCase{"NoScheme", "a.test", "a.test", true},
                      LoadCase{"Empty", "", "about:blank", true},
                      LoadCase{"ControlCharacters", "https://a.test/\x01\x1b[2J",
                               "https://a.test/%01%1B[2J", true},
                      LoadCase{"Nul", std::string("https://a.test/\0x", 17), "https://a.test/%00x",
                               true},
                      LoadCase{"TrailingControlsAreStripped", "https://a.test/\x7f\x01",
                               "https://a.test/%7F", true}),
    [](const auto& info) { return info.param.name; });

TEST_F(WebViewTest, AHugeUrlShowsTheErrorPageWithoutTrouble) {
    WebView& view = readyView();
    // The x keeps the 102400 control characters away from the end, where the last load case shows
    // one being stripped. Written as %07 they would take three times the room, so the limit below
    // holds only if the view shortens what it reports.
    load(view, "https://a.test/" + std::string(100 * 1024, '\x07') + "x");
    ASSERT_NE(pageOf(view).document(), nullptr);
    EXPECT_TRUE(pageOf(view).document()->isErrorPage());
    EXPECT_LT(view.url().size(), 4096u);  // cut for display
}

TEST_F(WebViewTest, AnswersArriveAtTheNextDrainNeverInsideTheCall) {
    WebView& view = readyView();
    load(view, "https://a.test/");
    int answers = 0;
    view.canGoBack([&](bool) { ++answers; });
    EXPECT_EQ(answers, 0);
    step();
    EXPECT_EQ(answers, 1);

    // Asked from inside a drain (as a posted job does): answered at the following drain.
    auto& dispatcher = engine.service<web::MainThreadDispatcher>();
    dispatcher.post([&] { view.canGoForward([&](bool) { ++answers; }); });
    step();
    EXPECT_EQ(answers, 1);
    step();
    EXPECT_EQ(answers, 2);
}

// An answer and a load are both outstanding when the object is destroyed. view must not be used
// after that, so the checks read the local flags and the sim's page list.
TEST_F(WebViewTest, NothingArrivesForADestroyedWebView) {
    WebView& view = readyView();
    load(view, "https://a.test/");
    bool answered = false, urlChanged = false;
    const Connection connection2 =
        view.urlChanged.subscribe([&](const UrlChangedEventArgs&) { urlChanged = true; });
    view.canGoBack([&](bool) { answered = true; });
    view.loadUrl("https://b.test/");
    engine.destroyImmediate(view.gameObject());
    step(5);
    EXPECT_FALSE(answered);
    EXPECT_FALSE(urlChanged);
    EXPECT_TRUE(sim->pages().empty());
}

TEST_F(WebViewTest, ALoadAskedBeforeInitialisationHappensOnceReady) {
    WebView& view = WebView::instantiate(engine, 1, 0.5f);
    bool initialised = false;
    const Connection connection3 = view.initialized.subscribe([&] { initialised = true; });
    view.loadUrl("https://b.test/");
    view.loadUrl("https://a.test/");  // the last one wins
    view.goBack();                    // nothing to go back to yet: ignored
    std::optional<bool> back;
    view.canGoBack([&](bool v) { back = v; });
    EXPECT_FALSE(initialised);
    step();
    // An empty optional is not equal to false, so this also fails if no answer came. The answer is
    // due after one step, whether or not the view is ready by then.
    EXPECT_EQ(back, false);
    // Bounded, so a view that never becomes ready fails the test instead of hanging it.
    for (int i = 0; i < 5 && !initialised; ++i) step();
    EXPECT_TRUE(initialised);
    settle(view);
    EXPECT_EQ(view.url(), "https://a.test/");
}

TEST_F(WebViewTest, AClickFollowsALinkAndRaisesPageClickedAtTheNextDrain) {
    WebView& view = readyView();
    load(view, "https://a.test/");
    std::vector<ClickedEventArgs> clicks;
    const Connection connection4 =
        view.pageClicked.subscribe([&](const ClickedEventArgs& e) { clicks.push_back(e); });
    view.clickAt(Vec2(0.25f, 0.75f));  // inside the link to b
    EXPECT_TRUE(clicks.empty());
    step();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].point, Vec2(0.25f, 0.75f));
    // The pixel is the clicked fraction of the 1376 by 860 page: 0.25 * 1376 = 344 and 0.75 * 860
    // = 645.
    EXPECT_EQ(clicks[0].pixel, Vec2(344, 645));
    settle(view);
    EXPECT_EQ(view.url(), "https://b.test/");
}

TEST_F(WebViewTest, KeysTypeIntoTheFocusedFieldAndEnterSubmits) {
    WebView& view = readyView();
    load(view, "https://form.test/");
    // No click comes first, so the page has to open with its first field focused. Backspace takes
    // the x away again, which leaves C# & C++.
    for (std::string key : {"C", "#", "x", "Backspace", " ", "&", " ", "C", "+", "+"}) {
        view.handleKeyboardInput(key);
    }
    view.handleKeyboardInput("not a key");
    EXPECT_EQ(pageOf(view).document()->fieldTexts[0], "C# & C++");
    EXPECT_EQ(engine.log().countContaining("not a key string"), 1u);
    view.clickAt(Vec2(0.5f, 0.55f));  // the second field
    // One key whose character takes two bytes in UTF-8. ArrowLeft has to step over both, or the o
    // would land inside the character and break it.
    view.handleKeyboardInput("\xC3\xA9");
    view.handleKeyboardInput("ArrowLeft");
    view.handleKeyboardInput("o");
    EXPECT_EQ(pageOf(view).document()->fieldTexts[1], "o\xC3\xA9");
    view.handleKeyboardInput("Tab");  // back to the search field
    view.handleKeyboardInput("Enter");
    settle(view);
    // The typed text must be escaped in the query: a raw # would start the fragment, a raw &
    // another parameter, and a raw + can be read as a space.
    EXPECT_EQ(view.url(), "https://search.test/search?q=C%23%20%26%20C%2B%2B");
}

TEST_F(WebViewTest, DraggingScrollsWithTheSensitivity) {
    WebView& view = readyView();
    load(view, "https://c.test/");            // three screens long
    view.dragBy(Vec2(0, -0.1f), Vec2(0.5f));  // pointer moves up: the page scrolls down
    EXPECT_NEAR(pageOf(view).document()->scroll, 0.1f, 1e-4f);
    // At the default sensitivity the scroll equals the drag, 0.1. Doubled, the same drag adds 0.2
    // and gives 0.3.
    view.setScrollingSensitivity(WebView::kDefaultScrollingSensitivity * 2);
    view.dragBy(Vec2(0, -0.1f), Vec2(0.5f));
    EXPECT_NEAR(pageOf(view).document()->scroll, 0.3f, 1e-4f);
    // Far more than the 0.3 there is to scroll back, so the position has to stop at exactly 0 and
    // not go negative.
    view.dragBy(Vec2(0, 5), Vec2(0.5f));
    EXPECT_EQ(pageOf(view).document()->scroll, 0);
}

TEST_F(WebViewTest, ATouchScrollsWithTheFingerAndTheSensitivityScalesItsTravel) {
    WebView& view = readyView();
    load(view, "https://c.test/");
    // A reference, so the checks below read the current value. It points into the loaded document,
    // so another load in this test could leave it dangling.
    const float& scroll = pageOf(view).document()->scroll;
    view.touchAt(web::TouchType::Move, Vec2(0.5f, 0.1f));  // no touch started: nothing
    EXPECT_FALSE(view.isTouching());
    view.touchAt(web::TouchType::Start, Vec2(0.5f, 0.8f));
    view.touchAt(web::TouchType::Move, Vec2(0.5f, 0.6f));
    EXPECT_NEAR(scroll, 0.2f, 1e-4f);
    view.touchAt(web::TouchType::End, Vec2(0.5f, 0.6f));
    EXPECT_FALSE(view.isTouching());
    view.touchAt(web::TouchType::Move, Vec2(0.5f, 0.1f));  // after the end: nothing
    EXPECT_NEAR(scroll, 0.2f, 1e-4f);
    // Twice the sensitivity: the page moves twice the finger's travel from where it went down.
    view.setScrollingSensitivity(WebView::kDefaultScrollingSensitivity * 2);
    view.touchAt(web::TouchType::Start, Vec2(0.5f, 0.8f));
    // The finger travels 0.1, which counts double and adds 0.2 to the 0.2 already scrolled.
    view.touchAt(web::TouchType::Move, Vec2(0.5f, 0.7f));
    EXPECT_NEAR(scroll, 0.4f, 1e-4f);
    view.touchAt(web::TouchType::Cancel, Vec2(0.5f, 0.7f));
    EXPECT_FALSE(view.isTouching());
}

TEST_F(WebViewTest, PageSizeFollowsSurfaceSizeAndResolution) {
    WebView& view = readyView();
    EXPECT_EQ(view.pixelSize(), (web::PageSize{1376, 860}));
    view.setResolution(650);
    EXPECT_EQ(pageOf(view).size(), (web::PageSize{688, 430}));
    // Page pixels are surface size times resolution: 2 by 1 at 650 gives 1300 by 650. The page
    // size is read with no step in between, while the texture gets one step to catch up.
    view.resize(2, 1);
    EXPECT_EQ(pageOf(view).size(), (web::PageSize{1300, 650}));
    step();
    EXPECT_EQ(view.texture().width(), 1300);  // a fresh frame at the new size

    // Zero, negative, NaN and infinite values are refused by both calls, so four values give the
    // eight log lines counted below. The earlier 650 and 2 by 1 must stay in force.
    for (float bad : {0.0f, -5.0f, std::nanf(""), INFINITY}) {
        view.setResolution(bad);
        view.resize(bad, 1);
    }
    EXPECT_EQ(view.resolution(), 650);
    EXPECT_EQ(view.size(), Vec2(2, 1));
    EXPECT_EQ(engine.log().countContaining("WebView: ignored"), 8u);

    view.setResolution(1e9f);  // clamped, not allocated
    EXPECT_EQ(view.pixelSize(), (web::PageSize{WebView::kMaxPagePixels, WebView::kMaxPagePixels}));
    view.setInitialResolution(100);
    EXPECT_EQ(engine.log().countContaining("no effect"), 1u);
}

TEST_F(WebViewTest, PageFramesReachTheTexture) {
    WebView& view = readyView();
    load(view, "https://a.test/");
    // The expected body colour is ff, ee, cc in bytes, and the tolerance of 0.01 allows for about
    // two byte steps of rounding.
    const Color body = view.texture().getPixel(700, 300);
    EXPECT_NEAR(body.r, 1.0f, 0.01f);
    EXPECT_NEAR(body.g, 0xee / 255.0f, 0.01f);
    EXPECT_NEAR(body.b, 0xcc / 255.0f, 0.01f);
    const std::size_t painted = pageOf(view).framesPainted();
    step(3);
    EXPECT_EQ(pageOf(view).framesPainted(), painted);  // nothing changed, nothing painted
}

}  // namespace
}  // namespace hw::webview::testing

namespace hw::webview::testing {
namespace {

TEST_F(WebViewTest, ACopyGetsOneSurfaceAndAPageOfItsOwnAndLoadsItsInitialUrl) {
    WebView& source = readyView(2, 1);
    source.initialUrl = "https://d.test/";
    SceneObject& copyObject = io::instantiate(source.gameObject());
    WebView& copy = *copyObject.getComponent<WebView>();
    // If the copy took over the source's child and also built a surface of its own, this count
    // would be 2.
    std::size_t surfaces = 0;
    for (std::size_t i = 0; i < copyObject.childCount(); ++i) {
        if (copyObject.childObject(i).getComponent<WebViewSurface>()) ++surfaces;
    }
    EXPECT_EQ(surfaces, 1u);
    EXPECT_NE(copy.page(), source.page());
    EXPECT_EQ(copy.size(), Vec2(2, 1));
    for (int i = 0; i < 5 && !copy.isInitialized(); ++i) step();
    settle(copy);
    EXPECT_EQ(copy.url(), "https://d.test/");
}

}  // namespace
}  // namespace hw::webview::testing
