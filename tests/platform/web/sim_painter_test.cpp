// The simulated web's page images: pages show their title, text and typed field text, the
// keyboard its key labels, drawn from the text module's glyphs.
#include "platform/text/text_system.h"
#include "platform/web/sim/painter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace hw::web::sim {
namespace {

// Paints simulated pages and the keyboard into four-byte-per-pixel buffers of this size and judges
// them by counting pixels of a certain colour inside a region. Regions are given as fractions of
// the page, the same unit the fields and keys use. The tests ask for a minimum of ink instead of
// comparing whole images, so they do not depend on exact glyph shapes. Text is drawn only when a
// text system is passed in, which lets one test compare the same page with and without it.
constexpr PageSize kPage{640, 480};

// Pixels of a rectangle (fractions of the page) that pass a test.
int countPixels(const std::vector<std::uint8_t>& pixels, SimRect r,
                const std::function<bool(const std::uint8_t*)>& test) {
    int count = 0;
    // Edges are cut to whole pixels and the end is left out: a band from 0 to 0.1 of 480 rows
    // covers rows 0 to 47.
    for (int y = int(r.y * kPage.height); y < int((r.y + r.height) * kPage.height); ++y) {
        for (int x = int(r.x * kPage.width); x < int((r.x + r.width) * kPage.width); ++x) {
            // Rows follow each other without gaps, so the pixel at x = 2, y = 1 starts at byte
            // (640 + 2) * 4 = 2568.
            if (test(pixels.data() + (std::size_t(y) * kPage.width + x) * 4)) ++count;
        }
    }
    return count;
}
bool dark(const std::uint8_t* p) {
    // All three channels must be low, so a strongly coloured pixel does not count as text ink.
    return p[0] < 110 && p[1] < 110 && p[2] < 110;
}
bool yellow(const std::uint8_t* p) {
    return p[0] > 180 && p[1] > 130 && p[2] < 90;
}

class SimPainterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(text, nullptr) << text::TextSystem::sharedError(); }
    // The page once every glyph it shows is made (the shared system makes them on a worker).
    std::vector<std::uint8_t> paint(const SimDocument& doc, text::TextSystem* with) {
        std::vector<std::uint8_t> pixels;
        if (!paintDocument(doc, kPage, pixels, with)) {
            with->glyphs().collect(true);
            EXPECT_TRUE(paintDocument(doc, kPage, pixels, with));
        }
        return pixels;
    }
    text::TextSystem* text = text::TextSystem::shared();
};

TEST_F(SimPainterTest, PagesShowTheirTitleTextAndTypedFieldText) {
    SimPageContent page;
    page.title = "Search";
    page.text = "猫 видео مرحبا 😀 café and a sentence long enough to wrap onto a second line";
    page.fields.push_back({"q", {0.1f, 0.7f, 0.8f, 0.08f}, "", true});
    SimDocument doc = SimDocument::open("https://search.example/", &page);
    const SimRect titleBand{0, 0, 1, 0.1f}, body{0, 0.12f, 1, 0.3f};
    // The field's rectangle drawn in by 0.01 on each side, 0.8 - 0.02 = 0.78 wide, so that its
    // border is not counted as ink.
    const SimRect field{0.11f, 0.71f, 0.78f, 0.06f};

    // Without a text system both regions hold no dark pixel at all, so the dark pixels counted
    // below must come from glyphs.
    const auto withoutFonts = paint(doc, nullptr);
    EXPECT_EQ(countPixels(withoutFonts, titleBand, dark), 0);
    EXPECT_EQ(countPixels(withoutFonts, body, dark), 0);

    const auto shown = paint(doc, text);
    EXPECT_GT(countPixels(shown, titleBand, dark), 100);
    EXPECT_GT(countPixels(shown, body, dark), 500);
    EXPECT_GT(countPixels(shown, body, yellow), 20);  // the emoji in colour
    // The text wraps: ink on a second line below the first.
    EXPECT_GT(countPixels(shown, {0, 0.18f, 1, 0.03f}, dark), 100);

    // Taken before typing as a baseline, so only the ink that the typed text adds is measured.
    const int emptyField = countPixels(shown, field, dark);
    doc.key("Wide text");
    EXPECT_GT(countPixels(paint(doc, text), field, dark), emptyField + 100);
}

TEST_F(SimPainterTest, ErrorPagesSayWhatWentWrong) {
    const SimDocument error = SimDocument::open("https://gone.example/", nullptr, "Not found.");
    EXPECT_GT(countPixels(paint(error, text), {0, 0.6f, 1, 0.3f}, dark), 100);
}

TEST_F(SimPainterTest, KeysShowTheirLabelsShiftedWhileShiftIsOn) {
    const KeyboardLayout& layout = KeyboardLayout::standard();
    const auto light = [](const std::uint8_t* p) { return p[0] > 200; };
    std::vector<std::uint8_t> plain, shifted;
    for (const bool shift : {false, true}) {
        std::vector<std::uint8_t>& pixels = shift ? shifted : plain;
        if (!paintKeyboard(layout, shift, kPage, pixels, text)) {
            text->glyphs().collect(true);
            EXPECT_TRUE(paintKeyboard(layout, shift, kPage, pixels, text));
        }
    }
    for (std::size_t r = 0; r < layout.rows().size(); ++r) {
        for (std::size_t c = 0; c < layout.rows()[r].size(); ++c) {
            const KeyCap& key = layout.rows()[r][c];
            if (key.key == " ") continue;  // the space bar shows no label
            EXPECT_GT(countPixels(plain, layout.rectOf(r, c), light), 10) << keyLabel(key, false);
        }
    }
    // "q" and "Q" differ; "Backspace" keeps its symbol.
    const SimRect q = layout.rectOf(1, 0);
    EXPECT_NE(countPixels(plain, q, light), countPixels(shifted, q, light));
    EXPECT_EQ(keyLabel(layout.rows()[2].back(), true), "\u232B");
}

}  // namespace
}  // namespace hw::web::sim
