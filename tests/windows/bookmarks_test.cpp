// The star in the address field and the history a window keeps, on the simulated web.

#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "profile/library.h"
#include "windows/bookmark_star.h"
#include "windows/browser_fixture.h"

#include <string>
#include <vector>

namespace hw::windows::test {
namespace {

class Bookmarks : public BrowserTest {
protected:
    // A window with the star in its address field, as the template has it: the field's text
    // area is 226 units wide at x -37, the star 76 units wide.
    WindowController& starredWindow() {
        WindowController& w = makeWindow();
        SceneObject& field = w.urlField->gameObject();
        SceneObject& text = engine.createObject("Text", &field.transform());
        text.transform().setLocalPosition(Vec3(-37, 0, 0));
        auto& textRect = text.addComponent<ui::RectTransform>();
        textRect.sizeDelta = {226, 60};
        SceneObject& star = engine.createObject("Star", &field.transform());
        star.addComponent<ui::RectTransform>().sizeDelta = {76, 76};
        star.addComponent<ui::Image>();
        auto& button = star.addComponent<ui::Button>();
        SceneObject& label = engine.createObject("Label", &star.transform());
        auto& glyph = label.addComponent<ui::Text>();
        glyph.color = Color(0.35f, 0.37f, 0.42f, 1);
        auto& keeper = star.addComponent<BookmarkStar>();
        keeper.addressField = w.urlField;
        keeper.label = Ref<ui::Text>(&glyph);
        keeper.makeRoomIn = {Ref<ui::RectTransform>(&textRect)};
        keeper.awake();  // the fields were set after the component woke
        w.bookmarkStar = Ref<BookmarkStar>(&keeper);
        stars_.push_back(&button);
        frames(kSettleFrames);
        return w;
    }
    static const ui::Text& label(const WindowController& w) { return *w.bookmarkStar->label; }
    static const ui::RectTransform& textArea(const WindowController& w) {
        return *w.bookmarkStar->makeRoomIn[0];
    }
    profile::Library& library() { return profile::Library::of(engine); }

    std::vector<ui::Button*> stars_;
};

TEST_F(Bookmarks, TheStarKeepsThePageAndShowsItInEveryWindowOnIt) {
    WindowController& a = starredWindow();
    WindowController& b = starredWindow();
    ASSERT_EQ(a.mainWebView->url(), kHome);
    EXPECT_TRUE(a.bookmarkStar->gameObject().activeSelf());
    EXPECT_EQ(label(a).text, BookmarkStar::kNotStarred);

    click(Ref<ui::Button>(stars_[0]));
    frames();
    EXPECT_TRUE(library().bookmarks().contains(kHome));
    for (const WindowController* w : {&a, &b}) {
        EXPECT_EQ(label(*w).text, BookmarkStar::kStarred);
        EXPECT_EQ(label(*w).color, BookmarkStar::kStarredColor);
    }

    // Tapped again, in the other window: the bookmark goes, and both stars are outlines.
    click(Ref<ui::Button>(stars_[1]));
    frames();
    EXPECT_FALSE(library().bookmarks().contains(kHome));
    for (const WindowController* w : {&a, &b}) {
        EXPECT_EQ(label(*w).text, BookmarkStar::kNotStarred);
        EXPECT_EQ(label(*w).color, Color(0.35f, 0.37f, 0.42f, 1));
    }
}

TEST_F(Bookmarks, TheStarMakesRoomOnlyWhileItShowsAndHidesWhileTheAddressIsEdited) {
    WindowController& w = starredWindow();
    EXPECT_FLOAT_EQ(textArea(w).sizeDelta.x, 226 - 80);
    EXPECT_FLOAT_EQ(textArea(w).transform().localPosition().x, -37 - 40);

    w.urlField->activateInputField();
    frames();
    EXPECT_FALSE(w.bookmarkStar->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(textArea(w).sizeDelta.x, 226);
    EXPECT_FLOAT_EQ(textArea(w).transform().localPosition().x, -37);

    w.urlField->deactivateInputField();
    frames();
    EXPECT_TRUE(w.bookmarkStar->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(textArea(w).sizeDelta.x, 226 - 80);
}

TEST_F(Bookmarks, TheStartPageHasNoStarNoAddressAndNoPlaceInTheHistory) {
    library().setStartPageUrl(kHome);  // as the program does when it serves one
    WindowController& w = starredWindow();
    ASSERT_EQ(w.mainWebView->url(), kHome);
    EXPECT_FALSE(w.bookmarkStar->gameObject().activeSelf());
    EXPECT_EQ(w.urlField->text(), "");
    EXPECT_TRUE(library().history().entries().empty());

    clickLink(w);
    frames(kSettleFrames);
    EXPECT_EQ(w.urlField->text(), kNews);
    EXPECT_TRUE(w.bookmarkStar->gameObject().activeSelf());
}

TEST_F(Bookmarks, EveryPageVisitedIsInTheHistoryOnceWithItsTitle) {
    WindowController& w = openWindow();
    clickLink(w);  // home -> news
    frames(kSettleFrames);
    clickLink(w);  // news -> more
    frames(kSettleFrames);
    w.GoBack();  // more -> news again
    frames(kSettleFrames);

    const auto& pages = library().history().entries();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].url, kNews);
    EXPECT_EQ(pages[0].visits, 2);
    EXPECT_EQ(pages[1].url, kMore);
    EXPECT_EQ(pages[2].url, kHome);
    // The test site's pages have no title of their own: a browser names them by address.
    EXPECT_EQ(pages[0].title, kNews);
}

}  // namespace
}  // namespace hw::windows::test
