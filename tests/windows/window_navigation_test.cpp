// Navigation: what the address field loads, reload/back/forward, and the address field and
// history buttons following the page.
#include "windows/browser_fixture.h"

#include "platform/ui/image.h"

namespace hw::windows::test {
namespace {

// Gives the window text through SetUrl, the address field and both keyboards, runs frames so that
// the page can load, then compares the web view's URL, the field's text and the page's history.
// Text not taken as a complete address becomes a search: it is trimmed, percent-encoded, put after
// kSearch and closed with a slash. In the other direction, the field and the history buttons
// follow the page, except that a field being edited keeps its text until the edit ends.
constexpr const char* kSearch = "https://www.google.com/search?q=";

struct SetUrlCase {
    const char* name;
    // A std::string and not a C string, so that a case can carry a NUL in the middle.
    std::string typed;
    bool initialized;
    std::string loaded;
};

class SetUrlTest : public BrowserTest, public ::testing::WithParamInterface<SetUrlCase> {};

TEST_P(SetUrlTest, LoadsTheAddressOrSearchesForTheText) {
    const SetUrlCase& c = GetParam();
    WindowController& w = openWindow();
    // openWindow returns an initialised window, so the flag is set by hand to reach the branch
    // taken before initialisation.
    w.isInitialized = c.initialized;
    w.SetUrl(c.typed);
    frames(3);
    EXPECT_EQ(w.mainWebView->url(), c.loaded);
}

// An address is loaded as it stands only with a scheme, without inner spaces and once the window
// is initialised; the other rows are searched. Encoding works on UTF-8 bytes: letters, digits and
// - . _ ~ stay, so "a-b.c_d~e" is unchanged, while the two bytes C3 A9 become %C3%A9. The stray
// byte FF is first replaced by U+FFFD, hence %EF%BF%BD. Its literal is split because "\xFFb" would
// be read as one longer hex escape, and the NUL is added as a char because a C string would end
// there.
INSTANTIATE_TEST_SUITE_P(
    Table, SetUrlTest,
    ::testing::Values(
        SetUrlCase{"WordsWithASpace", "cat videos", true, std::string(kSearch) + "cat%20videos/"},
        SetUrlCase{"TrimmedFirst", "  cat videos \t", true, std::string(kSearch) + "cat%20videos/"},
        SetUrlCase{"BareHost", "news.example", true, std::string(kSearch) + "news.example/"},
        SetUrlCase{"CompleteAddress", "https://news.example/more", true, kMore},
        SetUrlCase{"CompleteAddressBeforeInitialisation", "https://news.example/more", false,
                   std::string(kSearch) + "https%3A%2F%2Fnews.example%2Fmore/"},
        SetUrlCase{"AddressWithASpaceIsSearched", "https://news.example/a b", true,
                   std::string(kSearch) + "https%3A%2F%2Fnews.example%2Fa%20b/"},
        SetUrlCase{"QuestionMarkAndSlashAreEncoded", "what is css?", true,
                   std::string(kSearch) + "what%20is%20css%3F/"},
        SetUrlCase{"UnreservedStayAsTheyAre", "a-b.c_d~e", true,
                   std::string(kSearch) + "a-b.c_d~e/"},
        SetUrlCase{"SubDelimitersAreEncoded", "it's (1)!*,$@:", true,
                   std::string(kSearch) + "it%27s%20%281%29%21%2A%2C%24%40%3A/"},
        SetUrlCase{"QuerySeparatorsAreEncoded", "C# & C++", true,
                   std::string(kSearch) + "C%23%20%26%20C%2B%2B/"},
        SetUrlCase{"PercentAndEquals", "100% a=b", true, std::string(kSearch) + "100%25%20a%3Db/"},
        SetUrlCase{"NonAsciiAsUtf8", "caf\xC3\xA9", true, std::string(kSearch) + "caf%C3%A9/"},
        SetUrlCase{"InvalidUtf8BecomesReplacement",
                   "a\xFF"
                   "b",
                   true, std::string(kSearch) + "a%EF%BF%BDb/"},
        SetUrlCase{"ControlCharactersAndNul", std::string("a\x01\n") + '\0' + "b", true,
                   std::string(kSearch) + "a%01%0A%00b/"},
        SetUrlCase{"Empty", "", true, std::string(kSearch) + "/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowserTest, HugeAddressTextIsSearchedWithoutHarm) {
    WindowController& w = openWindow();
    // 102,400 characters; the space in the text set below makes it a search, so the URL ends in
    // "%20y/".
    const std::string huge(100 * 1024, 'x');
    w.urlField->activateInputField();
    w.urlField->setText(huge + " y");
    w.urlField->typeKey("Enter");
    frames(3);
    EXPECT_EQ(w.mainWebView->url(), kSearch + huge + "%20y/");
    // An address beyond what a browser takes (a 10 MB initialUrl took 3.4 GB) is refused
    // before it goes anywhere; the page stays.
    const std::string before = w.mainWebView->url();
    // The 21 characters before the run of a's put the text over the limit. It has a scheme and no
    // space, so it is treated as an address and not searched.
    w.SetUrl("https://news.example/" + std::string(webview::WebView::kMaxUrlBytes, 'a'));
    frames(3);
    EXPECT_EQ(w.mainWebView->url(), before);
    EXPECT_EQ(w.urlField->text(), before);
}

TEST_F(BrowserTest, OnlyASubmissionLoadsAndLeavingTheFieldRestoresTheAddress) {
    WindowController& w = openWindow();
    EXPECT_EQ(w.urlField->text(), kHome);
    // Counted beforehand because the URL alone would not reveal a load that ended on the same
    // address.
    const std::size_t loads = page(w).history().entries().size();

    // Focusing selects the whole address: typing replaces it, and nothing loads until Enter.
    w.urlField->onFocusSelectAll = true;
    w.urlField->activateInputField();
    EXPECT_TRUE(w.urlField->isAllSelected());
    w.urlField->typeKey("q");
    EXPECT_EQ(w.urlField->text(), "q");
    w.urlField->deactivateInputField();  // tapped elsewhere: no load, the address is back
    // Gives an unwanted load time to show itself before the checks.
    frames(kSettleFrames);
    EXPECT_EQ(w.urlField->text(), kHome);
    EXPECT_EQ(w.mainWebView->url(), kHome);
    EXPECT_EQ(page(w).history().entries().size(), loads);
    EXPECT_FALSE(page(w).loading());

    w.urlField->activateInputField();
    w.urlField->typeKey("q");
    // Escape must end the edit just as leaving the field does: the address returns and no history
    // entry is added.
    w.urlField->typeKey("Escape");
    frames(kSettleFrames);
    EXPECT_EQ(w.urlField->text(), kHome);
    EXPECT_EQ(page(w).history().entries().size(), loads);

    w.urlField->activateInputField();
    // Select-all is still on, so the first key replaces the address and Enter submits exactly
    // "news". With no scheme, that is searched.
    for (const char* key : {"n", "e", "w", "s", "Enter"}) w.urlField->typeKey(key);
    frames(kSettleFrames);
    EXPECT_EQ(w.mainWebView->url(), std::string(kSearch) + "news/");
    EXPECT_EQ(w.urlField->text(), std::string(kSearch) + "news/");
}

// The Enter that ends an edit of the address field belongs to the field alone: a page whose
// own search box has the focus neither gets it nor submits, whichever keyboard typed it.
class EnterInTheAddressFieldTest : public BrowserTest,
                                   public ::testing::WithParamInterface<bool> {};

TEST_P(EnterInTheAddressFieldTest, LoadsTheTypedTextAndThePageGetsNoKey) {
    const bool onScreen = GetParam();
    WindowController& w = openWindow();
    w.SetUrl(kForm);
    frames(kSettleFrames);
    // A precondition: the page's own box has the focus, so a key that leaked through would have
    // somewhere to go.
    ASSERT_EQ(page(w).document()->focusedField, 0);
    w.urlField->activateInputField();
    w.urlField->setText("");
    if (onScreen) {
        for (const char* key : {"n", "e", "w", "s", "Enter"}) pressKeyboardKey(key);
    } else {
        engine.input().queueText("news");
        frames();
        // Press and release fall in different frames, so the release can arrive when the edit is
        // already over. The page must not get that one either.
        engine.input().queueKey(KeyCode::Return, true);
        frames();
        engine.input().queueKey(KeyCode::Return, false);
    }
    frames(kSettleFrames);
    EXPECT_EQ(w.mainWebView->url(), std::string(kSearch) + "news/");
    EXPECT_EQ(w.urlField->text(), std::string(kSearch) + "news/");
    EXPECT_EQ(page(w).history().entries().size(), 3u);  // home, the form, the search
    EXPECT_TRUE(keysOf(w).empty());

    // Keys typed after the edit ended go to the page again.
    w.SetUrl(kForm);
    frames(kSettleFrames);
    engine.input().queueText("x");
    frames(2);
    EXPECT_EQ(keysOf(w), std::vector<std::string>{"x"});
}

// Runs the test twice: false types through the engine's input queue, true through the on-screen
// keyboard.
INSTANTIATE_TEST_SUITE_P(Keyboards, EnterInTheAddressFieldTest, ::testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "OnScreen" : "Hardware");
                         });

TEST_F(BrowserTest, ARedirectWhileTypingKeepsTheTypedTextUntilEditingEnds) {
    WindowController& w = openWindow();
    w.urlField->activateInputField();
    w.urlField->typeKey("a");
    w.urlField->typeKey("b");
    // Loaded on the web view directly, past SetUrl and the field, as when a page moves on by
    // itself. The address redirects to kNews.
    w.mainWebView->loadUrl("https://old.example/");
    frames(3);
    EXPECT_EQ(w.mainWebView->url(), kNews);
    // Focusing did not select the text here, so the keys were added to the old address.
    EXPECT_EQ(w.urlField->text(), std::string(kHome) + "ab");
    EXPECT_TRUE(w.urlField->isFocused());

    // Ending the edit writes the page's present address, not the one shown when editing began, and
    // does so without a frame in between.
    w.urlField->deactivateInputField();
    EXPECT_EQ(w.urlField->text(), kNews);
}

TEST_F(BrowserTest, HistoryButtonsFollowWhatThePageCanDo) {
    WindowController& w = openWindow();
    // A button counts as on only when it is both interactable and enabled; the image colour is
    // compared along with that, so look and behaviour cannot drift apart.
    const auto state = [](const Ref<ui::Button>& b) {
        return std::pair(b->interactable && b->enabled(), b->image()->color);
    };
    const auto enabledWhite = std::pair(true, Color::white());
    const auto disabledGray = std::pair(false, Color::gray());

    EXPECT_EQ(state(w.backUrlButton), disabledGray);
    EXPECT_EQ(state(w.forwardUrlButton), disabledGray);

    // The history becomes home, news with news current: there is a page to go back to and none
    // ahead. Going back below swaps the two states.
    clickLink(w);
    frames(kSettleFrames);
    ASSERT_EQ(w.mainWebView->url(), kNews);
    EXPECT_EQ(state(w.backUrlButton), enabledWhite);
    EXPECT_EQ(state(w.forwardUrlButton), disabledGray);

    click(w.backUrlButton);
    frames(kSettleFrames);
    ASSERT_EQ(w.mainWebView->url(), kHome);
    EXPECT_EQ(state(w.backUrlButton), disabledGray);
    EXPECT_EQ(state(w.forwardUrlButton), enabledWhite);

    click(w.forwardUrlButton);
    frames(kSettleFrames);
    EXPECT_EQ(w.mainWebView->url(), kNews);
}

TEST_F(BrowserTest, HistoryStepsWithoutHistoryAndBeforeInitialisationDoNothing) {
    WindowController& w = openWindow();
    // The history holds only the home page, so there is no entry in either direction.
    w.GoBack();
    w.GoForward();
    frames(kSettleFrames);
    EXPECT_EQ(w.mainWebView->url(), kHome);
    EXPECT_EQ(page(w).history().entries().size(), 1u);

    clickLink(w);
    frames(kSettleFrames);
    // The link has left an entry to go back to, so the cleared flag alone is what stops GoBack
    // here.
    w.isInitialized = false;
    w.GoBack();
    w.ReloadWebView();
    frames(kSettleFrames);
    EXPECT_EQ(w.mainWebView->url(), kNews);
    EXPECT_FALSE(page(w).loading());
}

TEST_F(BrowserTest, ClearSelectUrlEmptiesTheFieldAndKeepsItFocusedWithoutNavigating) {
    WindowController& w = openWindow();
    w.ClearSelectUrl();
    // Frames pass with the field empty and focused; the page's address must not be written back
    // into it meanwhile.
    frames(3);
    EXPECT_EQ(w.urlField->text(), "");
    EXPECT_TRUE(w.urlField->isFocused());
    EXPECT_EQ(w.mainWebView->url(), kHome);
    w.urlField->typeKey("x");
    EXPECT_EQ(w.urlField->text(), "x");
}

TEST_F(BrowserTest, AnswersForAClosedWindowAreDropped) {
    WindowController& w = openWindow();
    clickLink(w);
    frames(1);  // the link commits; the URL change posts the button refresh
    click(w.closeButton);
    // Lets the pending answer arrive after its window has gone. Getting through these frames is
    // the real test, since the answer must not touch the destroyed window.
    frames(5);
    EXPECT_TRUE(gm->windows.empty());
}

}  // namespace
}  // namespace hw::windows::test
