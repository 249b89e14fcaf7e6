#pragma once
// Web views on the real browser: an engine with the Chromium backend, and test pages served
// by cpp-httplib on 127.0.0.1 in the test process.
//
// The pages report what happened in them through their own URL (history.replaceState into
// the fragment), so tests observe the page only through the web view's public events.

#include "platform/engine/engine.h"
#include "platform/render/texture.h"
#include "platform/web/chromium/chromium_backend.h"
#include "platform/web/web_platform.h"
#include "platform/webview/web_view.h"

#include "loopback_server.h"
#include "platform/io/engine_with.h"
#include "platform/webview/register_module.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace hw::web::chromium::testing {

using namespace std::chrono_literals;

// Reports `expr` (JavaScript) as the page URL's fragment.
inline std::string reportScript(const std::string& expr) {
    return "history.replaceState(null, '', '#' + encodeURIComponent(" + expr + "));";
}

// A page whose whole area is one link, so a click anywhere follows it. It turns blue once
// loaded: a click before that would replace the page in the history instead of adding one.
inline std::string fullPageLink(const std::string& href, const std::string& extra = {}) {
    return "<!doctype html><body style='margin:0'><a id=l href='" + href + "' " + extra +
           " style='display:block;width:100vw;height:100vh'>link</a><script>"
           "addEventListener('load', () => l.style.background = '#2060c0');</script>";
}

// The pages the tests load.
class TestSite : public LoopbackServer {
public:
    TestSite() {
        page("/page1", fullPageLink("/page2"));
        page("/page2",
             "<!doctype html><body style='margin:0;background:#c04020'><h1>Page two</h1>");
        // Reports "#ready" once its field has the focus, then the field's text as it changes.
        page("/form", "<!doctype html><body><input id=f style='font-size:40px' oninput=\"" +
                          reportScript("this.value") + "\"><script>f.focus();" +
                          reportScript("'ready'") + "</script>");
        // Pages see a phone: its layout follows the page size when it says so.
        page("/size",
             "<!doctype html><meta name=viewport content='width=device-width'><body><script>"
             "function report() {" +
                 reportScript("innerWidth + 'x' + innerHeight") +
                 "}"
                 "report(); addEventListener('resize', report);</script>");
        page("/scroll",
             "<!doctype html><body style='margin:0;height:5000px'><script>"
             "addEventListener('scroll', () => {" +
                 reportScript("'y=' + scrollY") + "});</script>");
        page("/dialogs",
             "<!doctype html><body><script>"
             "alert('hello'); const answer = confirm('sure?');" +
                 reportScript("'after-' + answer") + "</script>");
        // Asks twice, then reports both answers; a navigation it leaves behind asks first.
        page("/ask",
             "<!doctype html><body><script>"
             "const sure = confirm('sure?'); const name = prompt('name?', 'anon');" +
                 reportScript("'c' + sure + '-p' + name") + "</script>");
        // Reports "#ready" once a click anywhere asks; then reports the answer.
        page("/ask-on-click",
             "<!doctype html><body style='margin:0'><button id=b "
             "style='display:block;width:100vw;height:100vh'>ask</button><script>"
             "b.onclick = () => { const sure = confirm('go on?');" +
                 reportScript("'clicked-' + sure") + "};" + reportScript("'ready'") + "</script>");
        // Asks before it is left (the browser lets it once the user has clicked on it);
        // reports "#ready", then the click.
        page("/leave",
             "<!doctype html><body style='margin:0'><div id=d "
             "style='width:100vw;height:100vh;background:#2060c0'></div><script>"
             "addEventListener('beforeunload', e => { e.preventDefault(); e.returnValue = ''; });"
             "d.onclick = () => {" +
                 reportScript("'clicked'") + "};" + reportScript("'ready'") + "</script>");
        // Long, touch-aware: reports "#ready", then its scroll position and whether a touch
        // reached it.
        page("/long",
             "<!doctype html><meta name=viewport content='width=device-width'>"
             "<body style='margin:0;height:40000px;background:linear-gradient(#fff,#048)'>"
             "<script>let touched = false;"
             "addEventListener('touchstart', () => touched = true, {passive: true});"
             "addEventListener('scroll', () => {" +
                 reportScript("(touched ? 'touch' : 'no-touch') + '-y=' + Math.round(scrollY)") +
                 "});" + reportScript("'ready'") + "</script>");
        // Without a viewport tag a phone lays the page out 980 pixels wide and shows it
        // zoomed out to fit (its green top right corner then shows); reports where a click or
        // a tap landed, in hundredths of the layout's width and height, and how far it
        // scrolled.
        page("/where", "<!doctype html><body style='margin:0;height:300vh' onclick=\"" +
                           reportScript("Math.round(100 * event.clientX / innerWidth) + '-' + "
                                        "Math.round(100 * event.clientY / innerHeight)") +
                           "\"><div style='position:absolute;left:900px;top:0;width:80px;"
                           "height:80px;background:#20a040'></div>"
                           "<script>addEventListener('scroll', () => {" +
                           reportScript("'y' + Math.round(scrollY)") + "});</script>");
        // Text fields of three kinds; the numeric one, which writes what it is given in
        // capitals, takes the focus with the caret after its first letter, then the page
        // reports "#ready".
        page("/fields",
             "<!doctype html><body><input id=n inputmode=numeric value=abc "
             "oninput='this.value = this.value.toUpperCase()'><input id=p "
             "type=password value=secret><button id=b>b</button><script>n.focus();"
             "n.setSelectionRange(1, 1);" +
                 reportScript("'ready'") + "</script>");
        page("/popup", fullPageLink("/page2", "target=_blank"));
        page("/download-link", fullPageLink("/file"));
        page("/hang",
             "<!doctype html><body><script>"
             "setTimeout(() => { for (;;) {} }, 100);</script>");
        server().Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/page2?via=redirect");
        });
        server().Get("/file", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Disposition", "attachment; filename=\"hoverweb-report.txt\"");
            res.set_content("the report", "application/octet-stream");
        });
    }
};

// The page colour at the centre of a web view's texture.
inline Color centre(const webview::WebView& view) {
    const render::Texture& t = view.texture();
    return t.getPixel(t.width() / 2, t.height() / 2);
}

// True when `c` is close to the 8-bit colour (r, g, b).
inline bool near(const Color& c, int r, int g, int b, int tolerance = 24) {
    auto close = [&](float v, int want) { return std::abs(v * 255 - want) <= tolerance; };
    return close(c.r, r) && close(c.g, g) && close(c.b, b);
}

// Settings for tests: downloads go to a folder of the test process's own, never the user's.
inline ChromiumSettings testSettings() {
    ChromiumSettings settings;
    settings.downloadsFolder = std::filesystem::temp_directory_path() /
                               ("hoverweb-test-downloads-" + std::to_string(::getpid()));
    return settings;
}

class ChromiumEngine {
public:
    explicit ChromiumEngine(ChromiumSettings settings = testSettings()) {
        engine.log().setConsole(false);
        auto b = std::make_unique<ChromiumBackend>(std::move(settings));
        backend = b.get();
        installWebPlatform(engine, std::move(b));
    }

    void step() { engine.step(1.0f / 60); }

    // Steps frames until `done` holds or `timeout` passes (real time: the browser works in
    // parallel). Returns whether it held.
    template <class Pred>
    bool waitFor(Pred done, std::chrono::milliseconds timeout = 15s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            step();
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    webview::WebView& readyView(float width = 1.0584f, float height = 0.6615f,
                                const webview::WebViewOptions& options = {}) {
        webview::WebView& view = webview::WebView::instantiate(engine, width, height, options);
        EXPECT_TRUE(waitFor([&] { return view.isInitialized(); })) << "web view not ready";
        return view;
    }

    bool waitForUrl(const webview::WebView& view, const std::string& url) {
        const bool ok = waitFor([&] { return view.url() == url; });
        EXPECT_TRUE(ok) << "expected " << url << ", the page is at " << view.url();
        return ok;
    }

    // Loads and waits for the page to report the URL and show a frame of itself.
    void load(webview::WebView& view, const std::string& url) {
        const std::uint64_t version = view.texture().version();
        view.loadUrl(url);
        waitForUrl(view, url);
        EXPECT_TRUE(waitFor([&] { return view.texture().version() != version; }))
            << "no frame of " << url << " reached the web view";
    }

    // Loads a fullPageLink page and waits until it has loaded and shows itself.
    void loadLinkPage(webview::WebView& view, const std::string& url) {
        load(view, url);
        EXPECT_TRUE(waitFor([&] { return near(centre(view), 0x20, 0x60, 0xc0); }))
            << "the link page did not load";
    }

    // The answer of an asynchronous can-go query.
    bool ask(void (webview::WebView::*query)(BoolCallback), webview::WebView& view) {
        int answer = -1;
        (view.*query)([&](bool can) { answer = can ? 1 : 0; });
        EXPECT_TRUE(waitFor([&] { return answer >= 0; })) << "no answer";
        return answer == 1;
    }

    std::size_t logged(const std::string& fragment) {
        return engine.log().countContaining(fragment);
    }

    void destroy(webview::WebView& view) {
        engine.destroy(view.gameObject());
        step();
    }

    io::EngineWith<webview::registerModule> engine;
    ChromiumBackend* backend = nullptr;
};

}  // namespace hw::web::chromium::testing
