// What a backend on other threads relies on: reports and answers from any thread reach the
// web view on the main thread at a drain, frames coalesce, and nothing reaches a web view
// that was destroyed.
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/render/texture.h"
#include "platform/web/dispatcher.h"
#include "platform/web/web_platform.h"
#include "platform/webview/register_module.h"
#include "platform/webview/web_view.h"

#include <gtest/gtest.h>

#include <thread>

namespace hw::webview {
namespace {

// A page whose every report comes from a thread of its own.
class ThreadedPage final : public web::WebPage {
public:
    explicit ThreadedPage(std::shared_ptr<web::PageSink> sink) : sink(std::move(sink)) {}
    // A std::thread destroyed while still joinable ends the program, so destroying the page waits
    // for its reports to be made.
    ~ThreadedPage() override {
        for (auto& t : threads) t.join();
    }
    // The thread gets its own copies of the sink and the address, since the caller's string may be
    // gone by the time it runs.
    void loadUrl(const std::string& url) override {
        threads.emplace_back([s = sink, url] { s->urlChanged(url); });
    }
    void reload() override {}
    void goBack() override {}
    void goForward() override {}
    void canGoBack(web::BoolCallback answer) override {
        threads.emplace_back([answer] { answer(true); });
    }
    void canGoForward(web::BoolCallback answer) override { canGoBack(std::move(answer)); }
    void resize(web::PageSize) override {}
    void click(Vec2) override {}
    void scroll(Vec2, Vec2) override {}
    void keyInput(const std::string&) override {}
    void touch(web::TouchType, const std::vector<web::TouchPoint>&, double) override {}
    void answerDialog(bool, const std::string&) override {}
    void blockDialogs() override {}
    void stop() override {}
    void answerPicker(const web::PickerAnswer&) override {}
    void press(web::PressType, Vec2) override {}
    void showContext(const web::KeyboardContext&) override {}
    // Returns once each report has been handed to the sink, which is before the main thread sees
    // any. Clearing the list keeps the destructor from joining the same threads twice, which would
    // throw.
    void join() {
        for (auto& t : threads) t.join();
        threads.clear();
    }
    std::shared_ptr<web::PageSink> sink;
    std::vector<std::thread> threads;
};

class ThreadedBackend final : public web::WebViewBackend {
public:
    std::string_view name() const override { return "threaded"; }
    std::unique_ptr<web::WebPage> createPage(const web::PageOptions&,
                                             std::shared_ptr<web::PageSink> sink) override {
        auto page = std::make_unique<ThreadedPage>(sink);
        last = page.get();
        // Joined at once, so the page has reported itself initialized before createPage even
        // returns it. The web view still learns of it at a drain, which is why the fixture steps
        // once.
        std::thread([sink] { sink->initialized(); }).join();
        return page;
    }
    // Not owned: it is good only as long as the web view keeps the page.
    ThreadedPage* last = nullptr;
};

class PageSinkTest : public ::testing::Test {
protected:
    // The order matters: the backend must be installed before the web view is created, because
    // that is when its page is made and `last` is set.
    PageSinkTest() {
        engine.log().setConsole(false);
        auto b = std::make_unique<ThreadedBackend>();
        backend = b.get();
        web::installWebPlatform(engine, std::move(b));
        view = &WebView::instantiate(engine, 1, 0.5f);
        page = backend->last;
        engine.step(0.016f);
    }
    io::EngineWith<webview::registerModule> engine;
    ThreadedBackend* backend;
    WebView* view;
    ThreadedPage* page;
};

TEST_F(PageSinkTest, ReportsFromOtherThreadsArriveOnTheMainThreadAtTheNextDrain) {
    ASSERT_TRUE(view->isInitialized());
    const auto main = std::this_thread::get_id();
    std::vector<std::thread::id> on;
    const Connection connection = view->urlChanged.subscribe(
        [&](const UrlChangedEventArgs&) { on.push_back(std::this_thread::get_id()); });
    view->loadUrl("https://a.test/");
    view->canGoBack([&](bool can) {
        EXPECT_TRUE(can);
        on.push_back(std::this_thread::get_id());
    });
    // After the join both reports have certainly been made, so an empty list shows that they wait
    // for the drain and are not just late.
    page->join();
    EXPECT_TRUE(on.empty());
    engine.step(0.016f);
    // One entry from the address event and one from the answer, both run by the thread that steps
    // the engine.
    EXPECT_EQ(on, (std::vector<std::thread::id>{main, main}));
    EXPECT_EQ(view->url(), "https://a.test/");
}

TEST_F(PageSinkTest, OnlyTheNewestWaitingFrameIsShownAndItsBufferComesBack) {
    // The blank page comes with its smaller levels, as every frame does.
    EXPECT_TRUE(view->texture().mips().fits(view->texture().width(), view->texture().height()));
    std::thread producer([s = page->sink] {
        // No step runs in between, so all fifty frames arrive before a single drain. Each is
        // filled with its own number, which makes 50 the mark of the last one.
        for (int i = 1; i <= 50; ++i) {
            std::vector<std::uint8_t> pixels = s->spareFrameBuffer();
            // 4 by 2 pixels of four bytes make 32. assign sets both size and content, so it does
            // not matter whether the spare buffer came back empty or used.
            pixels.assign(4 * 2 * 4, static_cast<std::uint8_t>(i));
            s->frame(4, 2, std::move(pixels));
        }
    });
    producer.join();
    engine.step(0.016f);
    EXPECT_EQ(view->texture().width(), 4);
    EXPECT_EQ(view->texture().pixels()[0], 50);
    // Its smaller levels were made by the producer's thread, from this frame.
    ASSERT_TRUE(view->texture().mips().fits(4, 2));
    // Level 1 is a reduction of a picture filled with 50 throughout, so any other value would
    // point to an older frame.
    EXPECT_EQ(view->texture().mips().level(1).pixels[0], 50);
    EXPECT_FALSE(page->sink->spareFrameBuffer().empty());  // the texture's old buffer

    // 3 by 3 pixels would need 36 bytes and only 5 come. The texture keeps its 4 by 2 picture, and
    // the drop is logged once.
    page->sink->frame(3, 3, std::vector<std::uint8_t>(5));  // wrong byte count: dropped
    engine.step(0.016f);
    EXPECT_EQ(view->texture().width(), 4);
    EXPECT_EQ(engine.log().countContaining("dropped a page frame"), 1u);
}

TEST_F(PageSinkTest, NothingReachesADestroyedWebViewWhateverTheBackendStillSends) {
    // A share of its own keeps the sink alive after the page is gone, as a backend thread would
    // that has not finished yet.
    std::shared_ptr<web::PageSink> sink = page->sink;
    bool reached = false;
    const Connection connection2 =
        view->urlChanged.subscribe([&](const UrlChangedEventArgs&) { reached = true; });
    // This answer is made on a page thread that is joined during the destruction below, so it
    // comes before the next drain and must be discarded there.
    view->canGoBack([&](bool) { reached = true; });
    engine.destroyImmediate(view->gameObject());  // joins the page's threads
    std::thread late([sink] {
        sink->urlChanged("https://late.test/");
        // Four bytes are right for one pixel, so the frame is not turned away for its size.
        sink->frame(1, 1, std::vector<std::uint8_t>(4));
        sink->initialized();
    });
    // Joined before the step, so the late reports are already in when the drain runs and the check
    // covers them.
    late.join();
    engine.step(0.016f);
    EXPECT_FALSE(reached);
}

}  // namespace
}  // namespace hw::webview
