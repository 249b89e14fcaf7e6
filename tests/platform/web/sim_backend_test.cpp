// The simulated backend on the contract alone: a page serves whatever PageSink it is given,
// driven by frame steps, with no engine, web view or UI behind it. What it reports is what a
// web view would show: the committed address and a painted page of the requested size.
#include "platform/web/sim/sim_backend.h"
#include "platform/text/text_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hw::web::sim {
namespace {

// Keeps what the page reported, on the calling thread.
class RecordingSink final : public PageSink {
public:
    void initialized() override { ++initializations; }
    void urlChanged(std::string url) override { urls.push_back(std::move(url)); }
    void titleChanged(std::string url, std::string title) override {
        titles.push_back(url + " " + title);
    }
    void frame(int w, int h, std::vector<std::uint8_t>&& rgba) override {
        width = w;
        height = h;
        pixels = std::move(rgba);
    }
    std::vector<std::uint8_t> spareFrameBuffer() override { return {}; }
    void keyTyped(std::string) override {}
    void dialogOpened(PageDialog) override {}
    void dialogClosed() override {}
    void loadingChanged(bool, float) override {}
    void pickerOpened(PagePicker) override {}
    void download(PageDownload) override {}
    void fieldChanged(std::optional<PageField>) override {}

    int initializations = 0;
    std::vector<std::string> urls;
    std::vector<std::string> titles;  // "url title"
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

TEST(SimBackend, ServesAPageToAnySinkWithoutTheSceneSide) {
    text::TextSystem* text = text::TextSystem::shared();
    ASSERT_NE(text, nullptr) << text::TextSystem::sharedError();
    auto backend = SimBackend::fromFile(std::filesystem::path(HW_WEB_TEST_DATA) / "site.json");
    auto sink = std::make_shared<RecordingSink>();
    const PageSize size{640, 400};
    std::unique_ptr<WebPage> page = backend->createPage({size, PageContent::Web}, sink);
    // Frame steps, each after the glyphs asked for so far were made (a frame of the engine
    // takes long enough for the worker; this loop does not wait by itself).
    const auto steps = [&](int n) {
        for (int i = 0; i < n; ++i) {
            text->glyphs().collect(true);
            backend->frameStep();
        }
    };
    steps(3);
    ASSERT_EQ(sink->initializations, 1);

    page->loadUrl("http://a.test/");  // redirected to https
    steps(3);
    EXPECT_EQ(sink->urls, std::vector<std::string>{"https://a.test/"});
    // The site map's title, paired with the address it belongs to.
    EXPECT_EQ(sink->titles, std::vector<std::string>{"https://a.test/ A"});
    ASSERT_EQ(sink->width, size.width);
    ASSERT_EQ(sink->height, size.height);
    ASSERT_EQ(sink->pixels.size(), std::size_t(size.width) * size.height * 4);
    // The page's colour (#ffeecc) fills it; its title is ink in the band at the top.
    const auto at = [&](int x, int y) { return sink->pixels.data() + (y * size.width + x) * 4; };
    EXPECT_EQ(int(at(size.width / 2, size.height * 3 / 4)[1]), 0xee);
    int ink = 0;
    for (int y = 0; y < size.height / 10; ++y) {
        for (int x = 0; x < size.width; ++x) ink += *std::max_element(at(x, y), at(x, y) + 3) < 110;
    }
    EXPECT_GT(ink, 10) << "no title drawn";

    page.reset();
    steps(3);  // a closed page reports nothing more
    EXPECT_EQ(sink->urls.size(), 1u);
}

}  // namespace
}  // namespace hw::web::sim
