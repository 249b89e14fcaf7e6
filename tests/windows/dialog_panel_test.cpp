// The window's dialog panel on the shipped template: a page's prompt, confirm, alert and
// leave-page question shown in the window and answered with its buttons and keyboards.
#include "windows/browser_fixture.h"

#include "platform/io/instantiate.h"
#include "platform/io/scene_file.h"
#include "platform/ui/text.h"
#include "windows/dialog_panel.h"

namespace hw::windows::test {
namespace {

// Checks the path from a page's question to the window's panel and back to the page. The fixture
// builds one window from the template and keeps raw pointers to its controller and panel. Each
// test then loads a page, raises a question by a tap or a navigation, and runs frames so that it
// reaches the panel. The answer is judged by whether the panel hides and which URL the web view
// ends on, so frames must run between an action and its check.
class DialogPanelTest : public BrowserTest {
protected:
    DialogPanelTest() {
        const SceneObject& source = io::loadTemplate(engine, "templates/window.json");
        SceneObject& copy = io::instantiate(source, Vec3(0, 0, 0.65f), math::identity());
        w = copy.getComponent<WindowController>();
        frames(kSettleFrames);
        panel = w->dialogPanel.get();
    }

    // The assertion needs the exact address, so this suits neither a redirect nor leaving a page
    // that asks first. A failure here returns from this helper only; the test body runs on.
    void open(const std::string& url) {
        w->SetUrl(url);
        frames(kSettleFrames);
        ASSERT_EQ(w->mainWebView->url(), url);
    }
    // Taps the page at a height (fraction) and lets the question reach the panel.
    void tapPage(float y) {
        // The site's links span the full width, so the height alone picks one: on the asking page
        // 0.05 hits the prompt, 0.25 the confirm (0.2 to 0.3) and 0.45 the alert (0.4 to 0.5).
        w->mainWebView->clickAt({0.5f, y});
        frames(2);
    }
    bool shown() const { return panel->gameObject().activeSelf(); }

    WindowController* w = nullptr;
    DialogPanel* panel = nullptr;
};

TEST_F(DialogPanelTest, APromptIsAnsweredWithTextTypedOnTheOnScreenKeyboard) {
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(shown());
    open(kAsk);
    tapPage(0.05f);
    ASSERT_TRUE(shown());
    EXPECT_EQ(panel->message->text, "Search for?");
    ASSERT_TRUE(panel->promptField->gameObject().activeSelf());
    EXPECT_TRUE(panel->cancelButton->gameObject().activeSelf());
    // The default answer is selected, so typing replaces it; the keys go to the prompt, not
    // the address field or the page.
    EXPECT_TRUE(panel->promptField->isFocused());
    EXPECT_TRUE(panel->promptField->isAllSelected());
    EXPECT_EQ(panel->promptField->text(), "cats");
    for (const char* key : {"a", "d", "a"}) pressKeyboardKey(key);
    EXPECT_EQ(panel->promptField->text(), "ada");
    EXPECT_EQ(w->urlField->text(), kAsk);
    click(panel->okButton);
    frames(kSettleFrames);
    EXPECT_FALSE(shown());
    // The link's target ends in "q=" and the typed answer is appended to it.
    EXPECT_EQ(w->mainWebView->url(), "https://www.google.com/search?q=ada");
    EXPECT_EQ(w->urlField->text(), "https://www.google.com/search?q=ada");
}

TEST_F(DialogPanelTest, EnterInThePromptAnswersOkAndCancelAnswersNo) {
    open(kAsk);
    tapPage(0.05f);
    pressKeyboardKey("z");
    pressKeyboardKey("Enter");
    frames(kSettleFrames);
    EXPECT_FALSE(shown());
    EXPECT_EQ(w->mainWebView->url(), "https://www.google.com/search?q=z");
    open(kAsk);
    tapPage(0.25f);  // the confirm
    ASSERT_TRUE(shown());
    EXPECT_EQ(panel->message->text, "Read the news?");
    EXPECT_FALSE(panel->promptField->gameObject().activeSelf());
    click(panel->cancelButton);
    frames(kSettleFrames);
    EXPECT_FALSE(shown());
    EXPECT_EQ(w->mainWebView->url(), kAsk);
}

TEST_F(DialogPanelTest, AnAlertHasOnlyOkAndALeavePageQuestionOffersLeaveAndStay) {
    open(kAsk);
    tapPage(0.45f);
    ASSERT_TRUE(shown());
    EXPECT_FALSE(panel->cancelButton->gameObject().activeSelf());
    EXPECT_EQ(panel->okLabel->text, "OK");
    click(panel->okButton);
    frames(kSettleFrames);
    EXPECT_EQ(w->mainWebView->url(), kMore);

    open(kStay);
    tapPage(0.5f);  // the page is used (no link there)
    // Set directly rather than through open(), because the question holds the navigation back and
    // the URL check there would fail.
    w->SetUrl(kHome);
    frames(2);
    ASSERT_TRUE(shown());
    EXPECT_EQ(panel->title->text, "Leave this page?");
    EXPECT_EQ(panel->message->text, DialogPanel::kLeaveMessage);
    EXPECT_EQ(panel->okLabel->text, "Leave");
    EXPECT_EQ(panel->cancelLabel->text, "Stay");
    EXPECT_TRUE(panel->cancelButton->gameObject().activeSelf());
    click(panel->cancelButton);
    frames(kSettleFrames);
    EXPECT_EQ(w->mainWebView->url(), kStay);
    // Staying does not use up the warning: the same navigation asks again.
    w->SetUrl(kHome);
    frames(2);
    ASSERT_TRUE(shown());
    click(panel->okButton);
    frames(kSettleFrames);
    EXPECT_EQ(w->mainWebView->url(), kHome);
}

// A page that opens dialog after dialog (1,000 alerts in a loop gave 1,000 panels): from the
// third in a row the panel offers to block the rest; blocked, they are answered unseen, and
// the next page may show dialogs again.
TEST_F(DialogPanelTest, FromTheThirdDialogInARowThePageCanBeStoppedFromShowingMore) {
    open(kAsk);
    ASSERT_NE(panel->blockButton, nullptr);
    for (int i = 1; i <= 3; ++i) {
        tapPage(0.25f);  // the confirm
        ASSERT_TRUE(shown()) << i;
        EXPECT_EQ(panel->blockButton->gameObject().activeInHierarchy(), i == 3) << i;
        if (i < 3) click(panel->cancelButton);
        frames(2);
    }
    auto* label =
        panel->blockButton->transform().find("Label")->gameObject().getComponent<ui::Text>();
    EXPECT_EQ(label->text, "Don't let this page show more dialogs");
    click(panel->blockButton);
    frames(kSettleFrames);
    EXPECT_FALSE(shown());
    EXPECT_EQ(w->mainWebView->url(), kAsk);  // dismissed: the confirm was not taken
    // Further questions of the page are answered no without a panel; an alert is taken as read
    // (its link goes on to the next page).
    tapPage(0.25f);
    frames(kSettleFrames);
    EXPECT_FALSE(shown());
    EXPECT_EQ(w->mainWebView->url(), kAsk);
    tapPage(0.45f);
    frames(kSettleFrames);
    EXPECT_FALSE(shown());
    EXPECT_EQ(w->mainWebView->url(), kMore);
    // Another page shows its dialogs again, without the offer at first.
    open(kAsk);
    tapPage(0.25f);
    ASSERT_TRUE(shown());
    EXPECT_FALSE(panel->blockButton->gameObject().activeInHierarchy());
}

TEST_F(DialogPanelTest, ThePanelGoesWhenTheDialogGoesWithoutTheUser) {
    open(kAsk);
    tapPage(0.25f);
    ASSERT_TRUE(shown());
    seconds(static_cast<float>(webview::WebView::kDialogTimeout) + 0.5f);
    EXPECT_FALSE(shown());
    EXPECT_EQ(w->mainWebView->url(), kAsk);
}

}  // namespace
}  // namespace hw::windows::test
