#include "profile/start_page.h"

#include <gtest/gtest.h>

#include <string>

namespace hw::profile {
namespace {

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// Titles and addresses come from the pages themselves: a hostile one shows as text.
TEST(StartPage, ShowsHostileTitlesAndAddressesAsTextAndLinksOnlyWebAddresses) {
    Bookmarks bookmarks;
    bookmarks.toggle("https://evil.example/\"><script>alert(1)</script>",
                     "</title><script>alert(2)</script><img src=x onerror=alert(3)>", 1);
    bookmarks.toggle("javascript:alert(4)", "Run me", 2);
    History history;
    history.visit("https://news.example/", "News & <b>weather</b>", 3);
    const std::string html = startPageHtml(bookmarks, history, "");

    EXPECT_EQ(html.find("<script>alert"), std::string::npos);
    EXPECT_EQ(html.find("<img"), std::string::npos);
    EXPECT_EQ(html.find("<b>weather"), std::string::npos);
    EXPECT_NE(html.find("&lt;/title&gt;&lt;script&gt;alert(2)"), std::string::npos);
    EXPECT_NE(html.find("News &amp; &lt;b&gt;weather&lt;/b&gt;"), std::string::npos);
    // An attribute never ends early: the quote in the address is a reference.
    EXPECT_NE(html.find("href=\"https://evil.example/&quot;&gt;"), std::string::npos);
    // A script address is listed, never linked.
    EXPECT_EQ(html.find("href=\"javascript:"), std::string::npos);
    EXPECT_NE(html.find("Run me"), std::string::npos);
    // The page's own one script is all there is.
    EXPECT_EQ(count(html, "<script"), 1u);
}

TEST(StartPage, ListsBookmarksAndRecentPagesButNotItself) {
    Bookmarks bookmarks;
    History history;
    const std::string empty = startPageHtml(bookmarks, history, "");
    EXPECT_NE(empty.find("No bookmarks yet"), std::string::npos);
    EXPECT_NE(empty.find("Pages you visit will be listed here."), std::string::npos);

    bookmarks.toggle("https://a.example/", "Alpha", 1);
    history.visit("http://127.0.0.1:9/token/", "Start", 2);
    for (int i = 0; i < 60; ++i) {
        history.visit("https://p.example/" + std::to_string(i), "Page " + std::to_string(i), i);
    }
    const std::string html = startPageHtml(bookmarks, history, "http://127.0.0.1:9/token/");
    EXPECT_EQ(count(html, "class=\"bookmark\""), 1u);
    EXPECT_EQ(count(html, "class=\"visit\""), kStartPageRecent);
    EXPECT_NE(html.find("Page 59"), std::string::npos);  // the most recent
    EXPECT_EQ(html.find("127.0.0.1:9/token"), std::string::npos);
}

}  // namespace
}  // namespace hw::profile
