// What the on-screen keyboard shows for the field being edited, and how far a page field is
// scrolled to keep it clear of the keyboard.
#include "browser_fixture.h"
#include "platform/engine/transform.h"
#include "platform/webview/web_view.h"
#include "windows/field_reveal.h"

#include <string>

namespace hw::windows::test {
namespace {

using web::KeyboardContext;
using web::KeyboardMode;

// The address being typed shows on the keyboard's readout with its caret, split where the
// caret is between whole characters ("é" is two bytes), with the address layout; the whole
// address shows selected while it is, and the keyboard goes back to the page once the field
// lets go.
TEST_F(BrowserTest, TheKeyboardShowsTheAddressBeingTyped) {
    WindowController& w = openWindow();
    const KeyboardContext& shown = keyboard().webView().context();
    EXPECT_FALSE(shown.readout);  // the page has no field to show

    w.urlField->onFocusSelectAll = true;
    w.urlField->activateInputField();
    frames();
    EXPECT_EQ(shown,
              (KeyboardContext{
                  .mode = KeyboardMode::Address, .readout = true, .selected = w.urlField->text()}));
    for (const char* key : {"c", "a", "f", "\xc3\xa9", "ArrowLeft"}) w.urlField->typeKey(key);
    frames();
    EXPECT_EQ(
        shown,
        (KeyboardContext{
            .mode = KeyboardMode::Address, .readout = true, .before = "caf", .after = "\xc3\xa9"}));

    w.urlField->deactivateInputField();
    frames();
    EXPECT_EQ(shown, KeyboardContext{});
}

// A tap on a page field cut by the page's lower edge, where the keyboard hangs, scrolls the page
// until the field shows whole above it, and the keys typed show on the keyboard's readout.
TEST_F(BrowserTest, AFieldAtThePagesLowerEdgeIsScrolledClearAndShowsOnTheKeyboard) {
    WindowController& w = openWindow();
    w.SetUrl(kLowField);
    frames(kSettleFrames);
    ASSERT_EQ(w.mainWebView->url(), kLowField);
    w.mainWebView->clickAt({0.5f, 0.97f});
    frames(kSettleFrames);
    const web::sim::SimDocument& doc = *page(w).document();
    ASSERT_EQ(doc.focusedField, 0);
    // The field's lower edge, 1.05 visible heights down, ends at least 4 % above the view's.
    EXPECT_GT(doc.scroll, 0.05f);
    EXPECT_LE(1.05f - doc.scroll, 0.96f + 0.001f);

    pressKeyboardKey("o");
    pressKeyboardKey("k");
    frames(2);
    const KeyboardContext& shown = keyboard().webView().context();
    EXPECT_EQ(shown,
              (KeyboardContext{.mode = KeyboardMode::Text, .readout = true, .before = "ok"}));
    // A field that keeps its place is left where the page is.
    const float scrolled = doc.scroll;
    frames(kSettleFrames);
    EXPECT_FLOAT_EQ(doc.scroll, scrolled);
}

web::PageField fieldAt(float top, float height) {
    return {.type = "text", .position = {20, top}, .size = {400, height}};
}

struct RevealCase {
    const char* name;
    web::PageField field;
    float coverTop;
    float scroll;
};

class RevealTest : public ::testing::TestWithParam<RevealCase> {};

// On an 860-pixel page, a margin of half the field's height (from 34.4 to 86 pixels) is kept
// between the field and where the keyboard begins.
TEST_P(RevealTest, ScrollsOnlyWhatTheFieldNeeds) {
    const RevealCase& c = GetParam();
    EXPECT_NEAR(revealScroll(c.field, c.coverTop, 860), c.scroll, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RevealTest,
    ::testing::Values(RevealCase{"ClearAlready", fieldAt(100, 40), 860, 0},
                      RevealCase{"JustClearAtTheMargin", fieldAt(785.6f, 40), 860, 0},
                      RevealCase{"CutByTheLowerEdge", fieldAt(830, 60), 860, 64.4f},
                      RevealCase{"UnderAKeyboardInFront", fieldAt(500, 40), 430, 144.4f},
                      RevealCase{"TallerThanTheRoomShowsFromItsTop", fieldAt(300, 700), 860, 214},
                      RevealCase{"NearTheTopIsNeverPushedOut", fieldAt(10, 40), 30, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the keyboard hides a page, seen from the eye, on the page's own pixels: nowhere when it
// hangs below the page in its plane (the page's lower edge), from its top edge down when it
// floats in front, nowhere when it is behind the page or beside it.
TEST_F(BrowserTest, TheKeyboardCoversThePageOnlyWhereItIsSeenInFrontOfIt) {
    webview::WebView& page = webview::WebView::instantiate(engine, 1.0f, 0.6f);
    webview::WebView& keys = webview::WebView::instantiate(engine, 1.0f, 0.4f);
    frames(kSettleFrames);
    const float height = static_cast<float>(page.pixelSize().height);
    const Vec3 eye(0, -0.3f, 1);  // in front of the page's middle (it faces +z)
    const auto coverWithKeysAt = [&](Vec3 top) {
        keys.transform().setPosition(top);
        return keyboardCoverTop(page, keys, eye);
    };
    EXPECT_FLOAT_EQ(coverWithKeysAt(Vec3(0, -0.61f, 0)), height);       // below, in the plane
    EXPECT_NEAR(coverWithKeysAt(Vec3(0, -0.3f, 0.2f)), height / 2, 1);  // in front, from the middle
    EXPECT_NEAR(coverWithKeysAt(Vec3(0, -0.15f, 0.5f)), 0, 1);          // near the eye: all of it
    EXPECT_FLOAT_EQ(coverWithKeysAt(Vec3(0, -0.3f, -0.2f)), height);    // behind the page
    EXPECT_FLOAT_EQ(coverWithKeysAt(Vec3(2, -0.3f, 0.2f)), height);     // beside it
}

}  // namespace
}  // namespace hw::windows::test
