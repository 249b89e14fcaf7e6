// The scenario's site server: loopback only, static pages, a search that works offline.
#include "apps/hoverweb/site_server.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <fstream>

namespace hw::app {
namespace {

const std::filesystem::path kSite = std::filesystem::path(HOVERWEB_SOURCE_DIR) / "assets/demo/site";

TEST(SiteServerTest, ServesPagesAndSearchesTheirText) {
    SiteServer server(kSite);
    EXPECT_EQ(server.baseUrl().rfind("http://127.0.0.1:", 0), 0u);
    httplib::Client client("127.0.0.1", server.port());
    auto page = client.Get("/index.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("hoverweb"), std::string::npos);

    auto results = client.Get("/search?q=cat%20videos/");
    ASSERT_TRUE(results);
    EXPECT_NE(results->body.find("/cats.html"), std::string::npos);
    EXPECT_EQ(results->body.find("/notes.html"), std::string::npos);
}

TEST(SiteServerTest, EscapesTheQueryAndStaysInsideTheFolder) {
    const std::string page = searchPage(kSite, "<script>alert(1)</script>");
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("No pages match."), std::string::npos);
    SiteServer server(kSite);
    httplib::Client client("127.0.0.1", server.port());
    auto escape = client.Get("/../CMakeLists.txt");
    ASSERT_TRUE(escape);
    EXPECT_NE(escape->status, 200);
}

// Pages write their text with character references; the results page shows it, and the
// query, escaped exactly once, and a search matches the text as the page shows it.
TEST(SiteServerTest, ShowsTitlesAndTheQueryEscapedOnce) {
    const auto dir = std::filesystem::temp_directory_path() / "hoverweb-search-site";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "pets.html")
        << "<html><head><title>Cats &amp; dogs &#8211; &lt;pets&gt;</title></head>"
           "<body>Tom &amp; Jerry&#x21;</body></html>";

    const std::string page = searchPage(dir, "tom & jerry!");
    EXPECT_NE(page.find(">Cats &amp; dogs \u2013 &lt;pets&gt;</a>"), std::string::npos) << page;
    EXPECT_NE(page.find("<title>Search: tom &amp; jerry!</title>"), std::string::npos) << page;
    EXPECT_EQ(page.find("&amp;amp;"), std::string::npos) << page;
    EXPECT_EQ(page.find("&amp;lt;"), std::string::npos) << page;

    // A query with characters HTML gives a meaning to matches nothing and shows as typed.
    const std::string odd = searchPage(dir, "<b>&#39;");
    EXPECT_NE(odd.find("Results for &ldquo;&lt;b&gt;&amp;#39;&rdquo;"), std::string::npos) << odd;
    EXPECT_NE(odd.find("No pages match."), std::string::npos);
}

// A result links to its file whatever the file's name: the link is percent-encoded and the
// server finds the file from it.
TEST(SiteServerTest, ResultLinksReachFilesWithAnyName) {
    const auto dir = std::filesystem::temp_directory_path() / "hoverweb-search-names";
    std::filesystem::create_directories(dir / "été");
    std::ofstream(dir / "été" / "a#b c?d%.html") << "<title>Odd</title><body>needle</body>";
    const std::string page = searchPage(dir, "needle");
    const std::string link = "/%C3%A9t%C3%A9/a%23b%20c%3Fd%25.html";
    EXPECT_NE(page.find("href=\"" + link + "\""), std::string::npos) << page;
    SiteServer server(dir);
    httplib::Client client("127.0.0.1", server.port());
    auto file = client.Get(link);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    EXPECT_NE(file->body.find("needle"), std::string::npos);
}

TEST(SiteServerTest, DestroyedBeforeItListensStillStops) {
    // Destroyed at once, the server is usually stopped before its thread listens.
    for (int i = 0; i < 50; ++i) SiteServer server(kSite);
}

TEST(SiteServerTest, MissingFolderIsAClearError) {
    EXPECT_THROW(SiteServer("/no/such/folder"), std::runtime_error);
}

}  // namespace
}  // namespace hw::app
