// JavaScript dialogs of a web view on the sim backend: what the page hears back, that the page
// waits meanwhile, the 60 s limit, navigations and web views nobody answers for.
#include "web_view_fixture.h"

namespace hw::webview::testing {
namespace {

// Pages of site.json: ask.test's links ask first (a confirm to b, a prompt to the search, an
// alert on the way to d); stay.test asks before it is left once it was used.
constexpr Vec2 kConfirmLink{0.5f, 0.1f};
constexpr Vec2 kPromptLink{0.5f, 0.35f};
constexpr Vec2 kAlertLink{0.5f, 0.6f};

// Records what the web view raises about dialogs.
struct DialogLog {
    explicit DialogLog(WebView& view)
        : opened(view.dialogOpened.subscribe(
              [this](const web::PageDialog& d) { dialogs.push_back(d); })),
          closed(view.dialogClosed.subscribe([this] { ++closes; })) {}
    std::vector<web::PageDialog> dialogs;
    int closes = 0;
    Connection opened;
    Connection closed;
};

class DialogTest : public WebFixture {
protected:
    DialogTest() : view(readyView()), log(view) { load(view, "https://ask.test/"); }

    // Clicks a link that asks and waits until the question reached the web view.
    void ask(Vec2 link) {
        view.clickAt(link);
        step();
        ASSERT_TRUE(view.dialog()) << "no dialog";
    }

    WebView& view;
    DialogLog log;
};

struct Answer {
    std::string name;
    Vec2 link;
    bool accept;
    std::string promptText;
    web::PageDialog asked;
    std::string urlAfter;  // what the page did with the answer
};

class DialogAnswerTest : public DialogTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(DialogAnswerTest, ThePageActsOnTheAnswer) {
    const Answer& c = GetParam();
    ask(c.link);
    ASSERT_EQ(log.dialogs.size(), 1u);
    EXPECT_EQ(log.dialogs[0], c.asked);
    view.answerDialog(c.accept, c.promptText);
    EXPECT_FALSE(view.dialog());
    EXPECT_EQ(log.closes, 1);
    settle(view);
    EXPECT_EQ(view.url(), c.urlAfter);
    EXPECT_EQ(pageOf(view).dialog(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogAnswerTest,
    ::testing::Values(Answer{"ConfirmOk",
                             kConfirmLink,
                             true,
                             "",
                             {web::DialogKind::Confirm, "Go to B?", ""},
                             "https://b.test/"},
                      Answer{"ConfirmCancel",
                             kConfirmLink,
                             false,
                             "",
                             {web::DialogKind::Confirm, "Go to B?", ""},
                             "https://ask.test/"},
                      Answer{"PromptOk",
                             kPromptLink,
                             true,
                             "grey cats & dogs",
                             {web::DialogKind::Prompt, "Search for?", "cats"},
                             "https://search.test/search?q=grey%20cats%20%26%20dogs"},
                      Answer{"PromptCancel", kPromptLink, false, "ignored",
                             web::PageDialog{web::DialogKind::Prompt, "Search for?", "cats"},
                             "https://ask.test/"},
                      // An alert goes on however it is closed.
                      Answer{"AlertDismissed",
                             kAlertLink,
                             false,
                             "",
                             {web::DialogKind::Alert, "Off to D", ""},
                             "https://d.test/"}),
    [](const auto& info) { return info.param.name; });

TEST_F(DialogTest, ThePageWaitsForTheAnswerAndTakesNoInputMeanwhile) {
    ask(kConfirmLink);
    view.clickAt(kPromptLink);  // a second link that asks
    view.handleKeyboardInput("x");
    view.touchAt(web::TouchType::Start, Vec2(0.5f, 0.9f));
    view.touchAt(web::TouchType::Move, Vec2(0.5f, 0.1f));
    step(3);
    EXPECT_EQ(log.dialogs.size(), 1u);
    EXPECT_TRUE(pageOf(view).document()->keys.empty());
    EXPECT_FALSE(view.isTouching());
    EXPECT_EQ(view.url(), "https://ask.test/");
    // The web view forgets nothing: the question is still there and still answered.
    EXPECT_EQ(view.dialog()->message, "Go to B?");
    view.answerDialog(true);
    settle(view);
    EXPECT_EQ(view.url(), "https://b.test/");
}

TEST_F(DialogTest, ADialogLeftUnansweredForAMinuteIsDismissedAndLogged) {
    ask(kConfirmLink);
    const int frames = static_cast<int>(WebView::kDialogTimeout * 60);
    step(frames - 10);
    EXPECT_TRUE(view.dialog());
    step(20);
    EXPECT_FALSE(view.dialog());
    EXPECT_EQ(log.closes, 1);
    EXPECT_EQ(engine.log().countContaining(
                  "dismissed a JavaScript confirm dialog left unanswered for 60 s: Go to B?"),
              1u);
    settle(view);
    EXPECT_EQ(view.url(), "https://ask.test/");  // dismissed: the page stays
}

TEST_F(DialogTest, ANavigationDismissesTheOpenDialogFirst) {
    ask(kPromptLink);
    view.loadUrl("https://a.test/");
    EXPECT_FALSE(view.dialog());
    EXPECT_EQ(log.closes, 1);
    settle(view);
    EXPECT_EQ(view.url(), "https://a.test/");  // not the search a dismissed prompt never asked
    EXPECT_EQ(
        engine.log().countContaining("dismissed a JavaScript prompt dialog for a new address"), 1u);
}

TEST_F(DialogTest, APageThatWasUsedAsksBeforeItIsLeft) {
    load(view, "https://stay.test/");
    // Not used yet: it lets go without asking.
    load(view, "https://a.test/");
    EXPECT_EQ(view.url(), "https://a.test/");
    load(view, "https://stay.test/");
    view.handleKeyboardInput("x");
    view.goBack();
    step();
    ASSERT_TRUE(view.dialog());
    EXPECT_EQ(view.dialog()->kind, web::DialogKind::BeforeUnload);
    view.answerDialog(false);  // stay
    settle(view);
    EXPECT_EQ(view.url(), "https://stay.test/");
    view.clickAt(Vec2(0.5f, 0.25f));  // its link asks too
    step();
    ASSERT_TRUE(view.dialog());
    view.answerDialog(true);  // leave
    settle(view);
    EXPECT_EQ(view.url(), "https://b.test/");
    EXPECT_FALSE(view.dialog());
}

TEST_F(WebFixture, WithNobodyToAskAlertsAreAcceptedAndQuestionsDismissed) {
    WebView& view = readyView();
    load(view, "https://ask.test/");
    view.clickAt(kConfirmLink);
    settle(view);
    EXPECT_EQ(view.url(), "https://ask.test/");
    view.clickAt(kAlertLink);
    step();  // the alert reaches the web view, which answers it
    settle(view);
    EXPECT_EQ(view.url(), "https://d.test/");
    EXPECT_FALSE(view.dialog());
    EXPECT_EQ(engine.log().countContaining("dismissed a JavaScript confirm dialog: Go to B?"), 1u);
    EXPECT_EQ(engine.log().countContaining("accepted a JavaScript alert dialog: Off to D"), 1u);
}

}  // namespace
}  // namespace hw::webview::testing
